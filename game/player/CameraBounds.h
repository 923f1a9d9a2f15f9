#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

// Keeps the view on the map: the rig follows the survivor, but near an edge the view stops
// at the edge instead of showing the void beyond it. On an axis where the map is smaller
// than the view, the map sits in the middle. The survivor, though, is never let closer to a
// side of the screen than `keepClear` (under the HUD's top row, say): there the view goes
// past the map's edge. The shake still moves the view past the edge.
// Sits on the main camera beside the rig; works through the rig's follow offset, so it must
// run before the frame is drawn (its late-frame step does).
class CameraBounds final : public engine::Component {
public:
    engine::ComponentRef<engine::VirtualCamera> rig;
    engine::ComponentRef<engine::Camera> camera;
    // The world rectangle the view may show; empty (min not below max) shows everything.
    engine::Vec2 min;
    engine::Vec2 max;
    // World units the survivor stays inside the view's edges, at most half the view.
    // A map's outer wall keeps the survivor 1.4 units from its edge, so only the top shows a
    // little void, under the objective's panel.
    float keepClearTop = 2.4f;     // below the objective and a boss's bar
    float keepClearBottom = 1.2f;  // the controls
    float keepClearSide = 1.2f;

    void onLateFrame() override;

    // Where the view's centre goes for a wanted centre, with the view's half size.
    static engine::Vec2 confine(engine::Vec2 wanted, engine::Vec2 halfView, engine::Vec2 min, engine::Vec2 max);
    // `centre` moved as little as needed so that `survivor` is at least the keep-clear
    // distances inside a view of half size `halfView`.
    engine::Vec2 keepInView(engine::Vec2 centre, engine::Vec2 survivor, engine::Vec2 halfView) const;
};

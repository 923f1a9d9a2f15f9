#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Rect.h"

// Keeps the view on the map: the rig follows the survivor, but near an edge the view stops
// at the edge instead of showing the void beyond it. On an axis where the map is smaller
// than the view, the map sits in the middle. The survivor, though, is never let closer to a
// side of the screen than `keepClear`, nor under any of the HUD's rectangles (`hudRects`:
// the controls, the readouts, the objective, a boss's bar): there the view moves as little
// as it must, past the map's edge if need be. The shake still moves the view past the edge.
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
    float keepClearTop = 1.2f;
    float keepClearBottom = 1.2f;
    float keepClearSide = 1.2f;
    // Half the side of the square the survivor is drawn in at any turn, world units.
    float survivorHalf = 0.5f;
    // The HUD's rectangles the survivor stays out of, in output pixels of a screen of
    // `screen` pixels (y down), asked for every late frame; unset: none.
    std::function<void(std::vector<engine::ui::Rect>& rects, engine::Vec2& screen)> hudRects;

    void onLateFrame() override;

    // Where the view's centre goes for a wanted centre, with the view's half size.
    static engine::Vec2 confine(engine::Vec2 wanted, engine::Vec2 halfView, engine::Vec2 min, engine::Vec2 max);
    // `centre` moved as little as needed so that `survivor` is at least the keep-clear
    // distances inside a view of half size `halfView`.
    engine::Vec2 keepInView(engine::Vec2 centre, engine::Vec2 survivor, engine::Vec2 halfView) const;
    // `centre` moved as little as needed so that the survivor's square (half side
    // `survivorHalf`) overlaps none of `avoid`, rectangles given as world offsets from the
    // view's centre ({x, y} their lower-left corner, y up), while keeping the margins of
    // keepInView. Where no place is free it keeps keepInView's.
    engine::Vec2 keepClearOf(engine::Vec2 centre, engine::Vec2 survivor, engine::Vec2 halfView,
                             const std::vector<engine::ui::Rect>& avoid) const;

private:
    std::vector<engine::ui::Rect> screenRects_;  // reused every frame
    std::vector<engine::ui::Rect> worldRects_;
    mutable std::vector<float> xs_, ys_;  // keepClearOf's candidates, reused
};

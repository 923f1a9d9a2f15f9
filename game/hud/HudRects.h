#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

class FPSDisplay;
class HudLayout;

// The HUD's rectangles that the survivor must never be under: the on-screen controls, the
// readouts, the objective, a boss's bar, the minimap and the frame-time readout. The camera
// asks for them every frame (CameraBounds::hudRects); tests check the survivor against the
// same list. Only what shows counts: a hidden control (a dialog up, a desktop's joystick)
// covers nothing.
class HudRects final : public engine::Component {
public:
    engine::ComponentRef<engine::ui::Canvas> canvas;
    std::vector<engine::ComponentRef<engine::ui::RectTransform>> rects;
    engine::ComponentRef<FPSDisplay> frameTime;
    engine::ComponentRef<HudLayout> layout;  // its objective panel and a boss's bar count too

    // Appends the showing rectangles, output pixels, and the screen's size.
    void collect(std::vector<engine::ui::Rect>& out, engine::Vec2& screen) const;
    // Adds an object's rectangle to the list (nothing when it has none).
    void add(engine::GameObject* object);
};

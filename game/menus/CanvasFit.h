#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

// Keeps a whole menu on the screen: the canvas follows the width on a screen narrower than
// its layout's shape (a 4:3 tablet, a phone held upright) and the height on a wider one, so
// nothing laid out for the reference size falls off an edge. Checked every frame, as a
// window can be resized or a phone turned.
//
// A menu that also has an upright layout (UprightPlacement on its parts) sets `upright`: on
// a screen taller than wide the canvas then lays out against that shape instead, so a phone
// held upright shows the menu at the size it has sideways rather than a third of it. Either
// way the layout's short side spans the screen's short side: a button of kit::kTouch canvas
// units is then at least 44 CSS pixels on any phone at least 360 CSS pixels across.
class CanvasFit final : public engine::Component {
public:
    engine::ComponentRef<engine::ui::Canvas> canvas;
    // A picture to cover the whole screen at its own proportions (cut off at two edges
    // rather than stretched); optional.
    engine::ComponentRef<engine::ui::Image> backdrop;
    engine::Vec2 wide{1280.0f, 720.0f};
    engine::Vec2 upright{};  // zero: none, the wide layout shrinks to an upright screen

    void onStart() override { fit(); }
    void onFrame() override { fit(); }

    // The layout in use now is the upright one.
    bool showsUpright() const;
    // The same for the canvas `object` is laid out on; false off a fitted canvas.
    static bool uprightAt(const engine::GameObject& object);

    // 0 (follow the width) or 1 (follow the height) for a screen and a reference size.
    static float matchFor(engine::Vec2 screen, engine::Vec2 reference);
    // The size, at `aspect` (width over height), of the smallest picture covering `area`.
    static engine::Vec2 coverSize(engine::Vec2 area, float aspect);

private:
    void fit();
};

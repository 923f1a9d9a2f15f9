#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

// Keeps a whole menu on the screen: the canvas follows the width on a screen narrower than
// its layout's shape (a 4:3 tablet, a phone held upright) and the height on a wider one, so
// nothing laid out for the reference size falls off an edge. Checked every frame, as a
// window can be resized or a phone turned.
class CanvasFit final : public engine::Component {
public:
    engine::ComponentRef<engine::ui::Canvas> canvas;
    // A picture to cover the whole screen at its own proportions (cut off at two edges
    // rather than stretched); optional.
    engine::ComponentRef<engine::ui::Image> backdrop;

    void onStart() override { fit(); }
    void onFrame() override { fit(); }

    // 0 (follow the width) or 1 (follow the height) for a screen and a reference size.
    static float matchFor(engine::Vec2 screen, engine::Vec2 reference);
    // The size, at `aspect` (width over height), of the smallest picture covering `area`.
    static engine::Vec2 coverSize(engine::Vec2 area, float aspect);

private:
    void fit();
};

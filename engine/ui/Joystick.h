#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// An on-screen stick. Its object's rectangle is the base; `handle` (a child, anchored at the
// base's middle) follows the finger. Pressing on the base takes hold of the pointer; the
// value is the pointer's offset from the base's middle over the base's half size, at most
// length 1, y up.
//
// Below `deadZone` (of the full throw) the value is 0. `snapX`/`snapY` turn an axis into −1,
// 0 or 1 by the direction (in eighths of a turn when both axes are used). Letting go returns
// the value and the handle to the centre. Hiding the joystick lets go of the pointer but keeps
// the value: call reset() when handing the controls back, so a finger still held does not
// keep the player moving.
class Joystick final : public Selectable {
public:
    enum class Axes { Both, Horizontal, Vertical };

    ComponentRef<RectTransform> handle;
    float handleRange = 1.0f;  // how far the handle goes, as a fraction of the base's half size
    float deadZone = 0.0f;     // 0 to 1
    Axes axes = Axes::Both;
    bool snapX = false;
    bool snapY = false;

    // −1 to 1, after the dead zone and snapping.
    float horizontal() const;
    float vertical() const;
    Vec2 direction() const { return {horizontal(), vertical()}; }
    // Value and handle back to the centre; lets go of any pointer.
    void reset();

    bool focusable() const override { return false; }
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;

private:
    float snap(float value, bool horizontalAxis) const;
    void follow(const PointerEvent& e);
    void placeHandle();

    Vec2 input_{};
    Vec2 halfCanvas_{};  // the base's half size in canvas units, at the last touch
};

}  // namespace engine::ui

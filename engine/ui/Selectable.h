#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class UiSystem;

// One pointer's event as a widget sees it.
struct PointerEvent {
    int pointerId = 0;      // 0 the mouse, 1 and up fingers
    Vec2 position{};        // output pixels
    Vec2 pressPosition{};   // where this press began
    Rect rect;              // the widget's rectangle on screen now
    float scale = 1.0f;     // output pixels per canvas unit at the widget
};

// The base of widgets that take input: buttons, sliders, the joystick.
//
// The interface system finds the top-most graphic under a pointer and hands the press to the
// nearest Selectable on that graphic's object or above it. The widget then holds the pointer
// (it gets the drags and the release) until the pointer goes up, the widget is disabled or
// hidden, or it turns non-interactable. Keyboard and gamepad reach the focused widget.
class Selectable : public Component {
public:
    bool interactable = true;
    // The graphic that shows the state (colours below); none: the first graphic on this object.
    ComponentRef<Graphic> targetGraphic;
    Color normalColor = Color::white();
    // Under the mouse.
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    // With the keyboard's focus and not under the mouse; a widget that shows its focus some
    // other way (a ring) sets it to normalColor, so focus and hover never look the same.
    Color focusedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag, its canvas groups' and its being active and enabled.
    bool isInteractable() const;
    // A pointer holds it down now.
    bool isPressed() const { return pressedBy_ >= 0; }
    // The mouse is over it (a finger never hovers).
    bool isHovered() const { return hovered_; }
    // It has the keyboard and gamepad focus.
    bool isFocused() const { return focused_; }
    // Either.
    bool isHighlighted() const { return hovered_ || focused_; }
    // The colour its target graphic is tinted with now.
    Color stateColor() const;
    // Can be focused for the keyboard and gamepad.
    virtual bool focusable() const { return true; }

    // --- called by the interface system -------------------------------------------------
    virtual void pointerDown(const PointerEvent& e);
    virtual void pointerDrag(const PointerEvent& e);
    // `over`: the release happened over this widget.
    virtual void pointerUp(const PointerEvent& e, bool over);
    // The hold ended without a release: hidden, disabled, a scene change.
    virtual void pointerLost();
    // "Submit" while focused.
    virtual void submit() {}
    // A direction pressed while focused (dx, dy of −1, 0 or 1; dy down positive). True when
    // the widget used it itself (a slider moved by left and right); false lets the focus move.
    virtual bool moveWithin(int /*dx*/, int /*dy*/) { return false; }
    void setHighlighted(bool hovered, bool focused) {
        hovered_ = hovered;
        focused_ = focused;
    }
    // Pushes stateColor() onto the target graphic.
    void applyStateTint();
    // The same from what the interface system knows of it already: whether it takes input
    // now and the first graphic on its object (the target when none is set).
    void applyStateTint(bool interactableNow, Graphic* firstGraphic);

    void onDisable() override;

protected:
    Graphic* resolvedTarget() const;
    Color stateColorFor(bool interactableNow) const;

private:
    int pressedBy_ = -1;
    bool hovered_ = false;
    bool focused_ = false;
};

}  // namespace engine::ui

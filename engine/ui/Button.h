#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A button: `onClick` runs when a press that began on the button is released over it (mouse
// or finger), or when "Submit" is pressed while it has the focus. Nothing runs while it is
// not interactable (its flag, a canvas group, hidden).
//
// Scenes bind component operations: `button.onClick.add([c] { c->OK(); })`, where `c` is a
// ComponentRef when the component may die first.
class Button final : public Selectable {
public:
    Event<> onClick;
    // Runs as soon as a pointer goes down on it (a fire control that must not wait for the
    // release); isPressed() then tells whether it is still held.
    Event<> onPress;

    // Clicks the button as a press would (does nothing when not interactable).
    void click();

    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void submit() override { click(); }
};

}  // namespace engine::ui

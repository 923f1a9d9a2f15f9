#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// Keeps keyboard and gamepad focus inside its object's subtree while it is active and
// enabled: a menu screen, or a dialog over it. When several are active, the one drawn last
// (a dialog over its screen) holds the keys; when it goes, the one beneath gets them back
// with the widget it had focused.
//
// "Cancel" (Escape, gamepad B) and "Menu" (gamepad Start) run `onCancel` of the scope that
// holds the keys: a back button, a dialog's close.
class FocusScope final : public Component {
public:
    Event<> onCancel;
    // Arrows, d-pad and stick move the focus among its widgets. Off: the scope only takes
    // Cancel (a play screen whose arrows steer the player).
    bool navigate = true;
    // Where the focus goes first; none: the first widget in screen order.
    ComponentRef<Selectable> firstSelected;

    // The widget it had focused when another scope took the keys (used by the interface).
    ComponentRef<Selectable> lastFocused;
};

}  // namespace engine::ui

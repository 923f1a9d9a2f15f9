#pragma once

namespace engine {
class Input;
}

// The game's named actions and the keys and buttons behind them, declared once at start-up
// (right after the input service exists), so the survivor's controls, menus, dialogs and
// missions read the same bindings and a rebinding screen has one place to change them.
// "Submit" and "Cancel" are the interface's own actions.
class InputBindings {
public:
    InputBindings() = delete;

    // Movement, −1 to 1 each, up positive: arrows, WASD and the left stick.
    static constexpr const char* kHorizontal = "Horizontal";
    static constexpr const char* kVertical = "Vertical";
    static constexpr const char* kFire = "Fire";
    static constexpr const char* kChangeGun = "ChangeGun";
    static constexpr const char* kThrowBomb = "ThrowBomb";
    static constexpr const char* kToggleMap = "ToggleMap";

    // Defines every axis and action above on `input`, replacing what it had under those names.
    static void declare(engine::Input& input);
};

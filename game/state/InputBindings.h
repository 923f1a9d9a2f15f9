#pragma once

#include <string>
#include <vector>

#include "engine/input/InputFrame.h"

namespace engine {
class Input;
class PrefStore;
}  // namespace engine

// The game's named actions and the keys and buttons behind them, declared once at start-up
// (right after the input service exists), so the survivor's controls, menus, dialogs and
// missions read the same bindings and the controls screen has one place to change them.
// "Submit", "Cancel" and "Menu" are the interface's own actions; the table below rebinds them
// too (dialog confirm, dialog back, pause).
class InputBindings {
public:
    InputBindings() = delete;

    // Movement, −1 to 1 each, up positive: the four move rows' keys and the left stick.
    static constexpr const char* kHorizontal = "Horizontal";
    static constexpr const char* kVertical = "Vertical";
    static constexpr const char* kFire = "Fire";
    static constexpr const char* kChangeGun = "ChangeGun";
    static constexpr const char* kThrowBomb = "ThrowBomb";
    static constexpr const char* kToggleMap = "ToggleMap";

    // The rows of the controls screen, in its order.
    enum Action { MoveUp, MoveDown, MoveLeft, MoveRight, Fire, ChangeGun, Grenade, Minimap, Pause, Confirm, Back, kActions };
    // A key is swapped away only from another action of its group: a key may well fire in
    // play and confirm in a dialog, where it never means both at once.
    enum class Group { Play, Dialog };

    struct Row {
        const char* tag;    // in the store's keys: BIND_<tag>_KEY_<slot>, BIND_<tag>_PAD_<slot>
        const char* label;  // on the controls screen
        Group group;
        bool padFixed;  // the left stick moves; its rows show it and rebind only keys
        std::vector<engine::KeyCode> keys;
        std::vector<int> buttons;  // SDL_GameControllerButton values
    };
    // Stored slots per action and device; an unused slot holds kNone.
    static constexpr int kSlots = 4;
    static constexpr int kNone = -1;

    // The bindings now (a game-wide record, as KEY is), and the defaults.
    static const Row& row(Action a);
    static const Row& defaultRow(Action a);

    // Defines every axis and action on `input` from the bindings now, replacing what it had
    // under those names.
    static void declare(engine::Input& input);

    // Reads the bindings kept in the store; an action with nothing stored keeps its defaults.
    // A stored value that names no key or button puts that action's keys (or buttons) back
    // to the defaults; the returned messages name each such store key. Nothing is written.
    static std::vector<std::string> load(const engine::PrefStore& store);
    // The defaults, without touching the store (a test's fresh start).
    static void useDefaults();

    // Binds `key` (or `button`) alone to `a`, writes what changed to the store, and returns
    // what a person should be told when the key was taken from another action of the group,
    // which gets `a`'s old first key instead ("F WAS ON CHANGE GUN: IT TAKES Q NOW"), or "".
    static std::string bindKey(Action a, engine::KeyCode key, engine::PrefStore& store);
    static std::string bindButton(Action a, int button, engine::PrefStore& store);
    // Every action back to its defaults, written to the store.
    static void reset(engine::PrefStore& store);

    // The names shown on the controls screen: "W / UP", "X / RB", "LEFT STICK".
    static std::string keysText(Action a);
    static std::string buttonsText(Action a);
    // The mission's help line, naming the keys bound now.
    static std::string helpLine();
    // Counts every change of the bindings, so what shows them can tell when to look again.
    static int changes();
    // The store key of slot `slot`: "BIND_FIRE_KEY_0".
    static std::string storeKey(Action a, bool pad, int slot);
};

/*
 * Keeps the keys and gamepad buttons of each action in two tables indexed by Action: the fixed
 * defaults and the current rows, which start as their copy. Loading fills the current rows from
 * the preference store, binding a code changes and saves them, and declare passes them to the
 * input system. Within a group, a newly bound code is taken from the action that had it, which
 * gets the other's old first code where possible. The texts are made from the current rows, so
 * they show the bindings in force.
 */
#include "game/state/InputBindings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"

namespace {

using Row = InputBindings::Row;
using Group = InputBindings::Group;

// What a new player finds. Letters first, so the help line reads "WASD / arrows". Space stays
// free for the interface's Submit only while a button has focus; in play nothing on the
// controls takes focus, so Space fires.
const std::array<Row, InputBindings::kActions>& defaults() {
    // The rows must stand in the order of Action, which indexes them. The tag is part of the store
    // keys, so changing one orphans what players have saved. Escape may appear twice because PAUSE
    // and BACK are in different groups.
    static const std::array<Row, InputBindings::kActions> rows{{
        {"MOVE_UP", "MOVE UP", Group::Play, true, {SDLK_w, SDLK_UP}, {}},
        {"MOVE_DOWN", "MOVE DOWN", Group::Play, true, {SDLK_s, SDLK_DOWN}, {}},
        {"MOVE_LEFT", "MOVE LEFT", Group::Play, true, {SDLK_a, SDLK_LEFT}, {}},
        {"MOVE_RIGHT", "MOVE RIGHT", Group::Play, true, {SDLK_d, SDLK_RIGHT}, {}},
        {"FIRE", "FIRE", Group::Play, false, {SDLK_SPACE, SDLK_j, SDLK_KP_0},
         {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
        {"CHANGE_GUN", "CHANGE GUN", Group::Play, false, {SDLK_q, SDLK_k}, {SDL_CONTROLLER_BUTTON_Y}},
        {"GRENADE", "GRENADE", Group::Play, false, {SDLK_g, SDLK_l}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}},
        // Start pauses, so the pad's Back shows the map.
        {"MINIMAP", "MINIMAP", Group::Play, false, {SDLK_m}, {SDL_CONTROLLER_BUTTON_BACK}},
        {"PAUSE", "PAUSE", Group::Play, false, {SDLK_ESCAPE}, {SDL_CONTROLLER_BUTTON_START}},
        {"CONFIRM", "DIALOG OK", Group::Dialog, false, {SDLK_RETURN, SDLK_KP_ENTER}, {SDL_CONTROLLER_BUTTON_A}},
        {"BACK", "DIALOG BACK", Group::Dialog, false, {SDLK_ESCAPE}, {SDL_CONTROLLER_BUTTON_B}},
    }};
    return rows;
}

std::array<Row, InputBindings::kActions>& current() {
    static std::array<Row, InputBindings::kActions> rows = defaults();
    return rows;
}

// Goes up at each load, return to defaults and single binding, so a caller that remembers the last
// value can tell that the rows may have changed.
int changeCount = 0;

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

template <class T>
std::string names(const std::vector<T>& codes, std::string (*name)(T), size_t most) {
    std::string out;
    // The limit counts names, not characters: FIRE has three default keys, and with a limit of 2
    // the third is left out.
    for (size_t i = 0; i < codes.size() && i < most; ++i) {
        if (!out.empty()) out += " / ";
        out += upper(name(codes[i]));
    }
    return out.empty() ? "-" : out;
}

std::string keyName(engine::KeyCode k) { return engine::Input::keyName(k); }
std::string buttonName(int b) { return engine::Input::buttonName(b); }

// Writes every slot of one device of one action, unused ones as kNone, so what is read back
// is exactly this list.
template <class T>
void store(engine::PrefStore& prefs, InputBindings::Action a, bool pad, const std::vector<T>& codes) {
    for (int slot = 0; slot < InputBindings::kSlots; ++slot)
        prefs.setInt(InputBindings::storeKey(a, pad, slot),
                     slot < static_cast<int>(codes.size()) ? static_cast<int32_t>(codes[slot]) : InputBindings::kNone);
}

// What binding one code alone did to the rest of its group.
template <class T>
struct Swap {
    int other = -1;        // the action that had the code, or −1
    bool gave = false;     // it took the bound action's old first code
    T given{};
};

// `code` alone on `codes` of `a`; the action of the same group that had it takes `a`'s old
// first code in its place (or just loses it, when it has that one already).
template <class T>
Swap<T> bindAlone(InputBindings::Action a, T code, std::vector<T> Row::*codes) {
    auto& rows = current();
    // A copy, because the first code is still needed after the rows start to change.
    const std::vector<T> old = rows[a].*codes;
    Swap<T> swap;
    for (int other = 0; other < InputBindings::kActions; ++other) {
        // Another group may use the same code, so its rows are left alone.
        if (other == a || rows[other].group != rows[a].group) continue;
        std::vector<T>& theirs = rows[other].*codes;
        auto it = std::find(theirs.begin(), theirs.end(), code);
        if (it == theirs.end()) continue;
        swap.other = other;
        // Binding J to GRENADE (G, L) finds J on FIRE (Space, J, keypad 0). FIRE gets G in J's
        // slot and becomes Space, G, keypad 0. The code is erased instead when there is no old one
        // to give, when the old one is the code itself, or when the other action has it already;
        // that may leave the other list empty.
        if (!old.empty() && old.front() != code && std::find(theirs.begin(), theirs.end(), old.front()) == theirs.end()) {
            *it = old.front();
            swap.gave = true;
            swap.given = old.front();
        } else {
            theirs.erase(it);
        }
    }
    // The whole list is replaced, so in the example GRENADE loses L as well as G.
    rows[a].*codes = {code};
    ++changeCount;
    return swap;
}

template <class T>
std::string swapMessage(const Swap<T>& swap, T code, std::string (*name)(T)) {
    if (swap.other < 0) return {};
    // In that example: "J WAS ON FIRE: IT TAKES G NOW".
    std::string msg = upper(name(code)) + " WAS ON " + current()[swap.other].label;
    if (swap.gave) msg += ": IT TAKES " + upper(name(swap.given)) + " NOW";
    return msg;
}

}  // namespace

const Row& InputBindings::row(Action a) { return current()[a]; }
const Row& InputBindings::defaultRow(Action a) { return defaults()[a]; }

std::string InputBindings::storeKey(Action a, bool pad, int slot) {
    // Slot 1 of FIRE gives "BIND_FIRE_KEY_1" for the keyboard and "BIND_FIRE_PAD_1" for the
    // gamepad.
    return std::string("BIND_") + defaults()[a].tag + (pad ? "_PAD_" : "_KEY_") + std::to_string(slot);
}

void InputBindings::declare(engine::Input& input) {
    // Each axis below lists the keys of its negative direction first: left before right, down
    // before up.
    auto& r = current();
    // The stick's y grows downward; the survivor's up is positive.
    input.defineAxis(kHorizontal, {r[MoveLeft].keys, r[MoveRight].keys, SDL_CONTROLLER_AXIS_LEFTX, false});
    input.defineAxis(kVertical, {r[MoveDown].keys, r[MoveUp].keys, SDL_CONTROLLER_AXIS_LEFTY, true});
    input.defineAction(kFire, {r[Fire].keys, r[Fire].buttons});
    input.defineAction(kChangeGun, {r[ChangeGun].keys, r[ChangeGun].buttons});
    input.defineAction(kThrowBomb, {r[Grenade].keys, r[Grenade].buttons});
    input.defineAction(kToggleMap, {r[Minimap].keys, r[Minimap].buttons});
    input.defineAction("Menu", {r[Pause].keys, r[Pause].buttons});
    input.defineAction("Submit", {r[Confirm].keys, r[Confirm].buttons});
    input.defineAction("Cancel", {r[Back].keys, r[Back].buttons});
}

std::vector<std::string> InputBindings::load(const engine::PrefStore& store) {
    std::vector<std::string> messages;
    auto& rows = current();
    ++changeCount;
    for (int i = 0; i < kActions; ++i) {
        const Action a = static_cast<Action>(i);
        // The defaults go in first, so a device with nothing stored, or with a bad entry, simply
        // keeps them.
        rows[a] = defaults()[a];
        for (bool pad : {false, true}) {
            // store() writes all slots, the unused ones as kNone, so slot 0 tells whether the list
            // was ever saved. A saved list of nothing but kNone therefore loads as empty and does
            // not fall back to the defaults.
            if (!store.hasKey(storeKey(a, pad, 0))) continue;
            std::vector<int> codes;
            std::string bad;
            for (int slot = 0; slot < kSlots && bad.empty(); ++slot) {
                const std::string key = storeKey(a, pad, slot);
                const int32_t v = store.getInt(key, kNone);
                if (v == kNone) continue;
                // A code counts as known when the input system has a name for it. The first
                // unknown one ends the loop.
                const bool known = pad ? !engine::Input::buttonName(v).empty() : !engine::Input::keyName(v).empty();
                if (!known)
                    bad = key + " holds " + std::to_string(v) + ", which is no " + (pad ? "gamepad button" : "key") +
                          ": " + defaults()[a].label + " keeps its default " + (pad ? "buttons" : "keys");
                else if (std::find(codes.begin(), codes.end(), v) == codes.end())
                    codes.push_back(v);
            }
            // One bad slot rejects the whole list of that device, so a half-read list is not used;
            // the other device is still read.
            if (!bad.empty()) {
                messages.push_back(bad);
                continue;
            }
            if (pad) {
                // Buttons stored for an action with a fixed pad control are checked but not
                // applied.
                if (!defaults()[a].padFixed) rows[a].buttons = codes;
            } else {
                rows[a].keys.assign(codes.begin(), codes.end());
            }
        }
    }
    return messages;
}

void InputBindings::useDefaults() {
    current() = defaults();
    ++changeCount;
}

int InputBindings::changes() { return changeCount; }

std::string InputBindings::bindKey(Action a, engine::KeyCode key, engine::PrefStore& prefs) {
    const Swap<engine::KeyCode> swap = bindAlone<engine::KeyCode>(a, key, &Row::keys);
    store(prefs, a, false, current()[a].keys);
    // The other action changed too. If its list were not saved, the next load would bring the key
    // back on both.
    if (swap.other >= 0) store(prefs, static_cast<Action>(swap.other), false, current()[swap.other].keys);
    return swapMessage(swap, key, keyName);
}

std::string InputBindings::bindButton(Action a, int button, engine::PrefStore& prefs) {
    if (defaults()[a].padFixed) return {};
    const Swap<int> swap = bindAlone<int>(a, button, &Row::buttons);
    store(prefs, a, true, current()[a].buttons);
    if (swap.other >= 0) store(prefs, static_cast<Action>(swap.other), true, current()[swap.other].buttons);
    return swapMessage(swap, button, buttonName);
}

void InputBindings::reset(engine::PrefStore& prefs) {
    useDefaults();
    // The defaults are written out, not erased from the store, so a later load reads them back as
    // saved bindings.
    for (int i = 0; i < kActions; ++i) {
        const Action a = static_cast<Action>(i);
        store(prefs, a, false, current()[a].keys);
        if (!current()[a].padFixed) store(prefs, a, true, current()[a].buttons);
    }
}

std::string InputBindings::keysText(Action a) { return names<engine::KeyCode>(current()[a].keys, keyName, 2); }

std::string InputBindings::buttonsText(Action a) {
    if (current()[a].padFixed) return "LEFT STICK";
    return names<int>(current()[a].buttons, buttonName, 2);
}

std::string InputBindings::helpLine() {
    auto& r = current();
    // The four move keys of one slot read as one word when each is a letter ("WASD"), as
    // "arrows" when they are the arrows, else one by one.
    std::string move;
    // With the defaults, slot 0 holds W, A, S, D and slot 1 the arrows, which gives "WASD /
    // arrows".
    for (size_t slot = 0; slot < 2; ++slot) {
        const Action order[] = {MoveUp, MoveLeft, MoveDown, MoveRight};
        std::vector<engine::KeyCode> four;
        for (Action a : order)
            if (slot < r[a].keys.size()) four.push_back(r[a].keys[slot]);
        // A slot that lacks a key for one direction is left out whole, since three keys would not
        // show which is missing.
        if (four.size() != 4) continue;
        std::string word;
        if (four == std::vector<engine::KeyCode>{SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT}) {
            word = "arrows";
        } else {
            bool letters = true;
            // The test is for names of one character, so digits run together like letters; one
            // longer name puts spaces between all four.
            for (auto k : four) letters = letters && upper(keyName(k)).size() == 1;
            for (auto k : four) {
                if (!letters && !word.empty()) word += ' ';
                word += upper(keyName(k));
            }
        }
        move += (move.empty() ? "" : " / ") + word;
    }
    // Like names(), but keeps the key names in the case they come in, to suit the sentence style
    // of the help line.
    auto first = [](const std::vector<engine::KeyCode>& keys, size_t most) {
        std::string out;
        for (size_t i = 0; i < keys.size() && i < most; ++i) {
            std::string n = keyName(keys[i]);
            out += (out.empty() ? "" : " / ") + n;
        }
        return out.empty() ? std::string("-") : out;
    };
    // The mouse, right stick and left click are fixed text and do not come from the rows.
    return "Move: " + (move.empty() ? std::string("-") : move) + "    Aim: mouse / right stick    Fire: " +
           first(r[Fire].keys, 2) + " / left click    Change gun: " + first(r[ChangeGun].keys, 1) + "    Grenade: " + first(r[Grenade].keys, 1);
}

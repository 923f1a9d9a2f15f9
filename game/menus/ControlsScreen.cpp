/*
 * Rebinding runs over several frames: chooseKey or chooseButton starts a wait, onFrame watches the
 * input until a press, Escape or the time limit ends it, and endWait shows the outcome. While
 * waiting_ is set the screen's own buttons are off, and locked_ keeps them off until a later
 * frame. waitFrame_ holds the frame in which the last wait began or ended, so that one press is
 * not used twice. A new binding goes to InputBindings first and is then declared to the input.
 */
#include "game/menus/ControlsScreen.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace {

const char* kIdle = "CHOOSE A KEY OR A BUTTON TO CHANGE IT";

}  // namespace

void ControlsScreen::onLoad() { gameObject().setActive(false); }

void ControlsScreen::show() {
    gameObject().setActive(true);
    if (prompt) prompt->text = kIdle;
    refresh();
}

// A wait still running is ended first, which leaves the binding as it was and gives the scope its
// navigation back.
void ControlsScreen::hide() {
    if (waiting_) endWait(kIdle);
    gameObject().setActive(false);
}

void ControlsScreen::chooseKey(InputBindings::Action action) { startWait(action, false); }

void ControlsScreen::chooseButton(InputBindings::Action action) {
    // An action whose gamepad button is fixed never starts a wait.
    if (InputBindings::row(action).padFixed) return;
    startWait(action, true);
}

void ControlsScreen::reset() {
    if (waiting_) return;
    InputBindings::reset(engine().prefs());
    // The defaults take effect only once they are declared to the input; refresh then brings the
    // captions in line.
    if (auto* input = engine().find<engine::Input>()) InputBindings::declare(*input);
    refresh();
    if (prompt) prompt->text = "EVERY CONTROL IS BACK TO ITS DEFAULT";
}

void ControlsScreen::back() {
    // A wait is ended by onFrame, which sees the key itself (B may be the button being bound).
    if (waiting_ || engine().time().frameCount() == waitFrame_) return;
    hide();
}

const std::string& ControlsScreen::promptText() const {
    // The function returns a reference, so the empty text must outlive the call.
    static const std::string none;
    return prompt ? prompt->text : none;
}

void ControlsScreen::startWait(InputBindings::Action action, bool pad) {
    // Refused during a wait and also until the lock after one is lifted, so the key just bound
    // can't start another.
    if (waiting_ || locked_) return;
    waiting_ = true;
    pad_ = pad;
    action_ = action;
    // Real time, so the limit also runs out while the game's clock stands still.
    waitStarted_ = engine().time().realtime();
    // onFrame skips this frame, or the press that chose the row would be taken as its new binding.
    waitFrame_ = engine().time().frameCount();
    // Nothing on the screen reacts to the key that is coming: it is the new binding.
    setButtonsInteractable(false);
    if (scope) scope->navigate = false;
    if (prompt)
        prompt->text = std::string(pad ? "PRESS A GAMEPAD BUTTON FOR " : "PRESS A KEY FOR ") +
                       InputBindings::row(action).label + "  (ESCAPE CANCELS)";
}

void ControlsScreen::endWait(const std::string& message) {
    waiting_ = false;
    waitFrame_ = engine().time().frameCount();
    // The buttons stay off for the rest of this frame: a key such as Enter, just bound, would
    // otherwise also press the selected button.
    locked_ = true;
    if (scope) scope->navigate = true;
    if (prompt) prompt->text = message;
    refresh();
}

void ControlsScreen::setButtonsInteractable(bool on) {
    auto set = [on](engine::ComponentRef<engine::ui::Button>& b) {
        if (auto* button = b.get()) button->interactable = on;
    };
    for (auto& b : keyButtons) set(b);
    for (auto& b : padButtons) set(b);
    set(resetButton);
    set(closeButton);
}

void ControlsScreen::refresh() {
    // Button i of both lists belongs to action i, and each button present must have a child 0,
    // where its caption is. All rows are rewritten, since one binding can change another action's
    // keys too.
    for (int i = 0; i < InputBindings::kActions; ++i) {
        const auto a = static_cast<InputBindings::Action>(i);
        if (auto* b = keyButtons[i].get())
            if (auto* caption = b->gameObject().child(0)->getComponent<engine::ui::Text>())
                caption->text = InputBindings::keysText(a);
        if (auto* b = padButtons[i].get())
            if (auto* caption = b->gameObject().child(0)->getComponent<engine::ui::Text>())
                caption->text = InputBindings::buttonsText(a);
    }
}

void ControlsScreen::onFrame() {
    const int64_t frame = engine().time().frameCount();
    // A wait that ended in frame 500 gives the buttons back in frame 501 at the earliest.
    if (locked_ && frame > waitFrame_) {
        locked_ = false;
        setButtonsInteractable(true);
    }
    if (!waiting_ || frame == waitFrame_) return;
    auto* input = engine().find<engine::Input>();
    if (!input) return;
    const std::string label = InputBindings::row(action_).label;
    const std::vector<engine::KeyCode> keys = input->keysPressed();
    // Tested before anything is bound, so Escape cancels a wait for a key as well as one for a
    // gamepad button and can't be bound here.
    if (std::find(keys.begin(), keys.end(), SDLK_ESCAPE) != keys.end()) {
        endWait(label + " IS UNCHANGED");
        return;
    }
    // Comes before the new press is looked at: one that arrives in the frame the time runs out is
    // not bound.
    if (engine().time().realtime() - waitStarted_ >= kWaitSeconds) {
        endWait(std::string("NO ") + (pad_ ? "BUTTON" : "KEY") + " CAME: " + label + " IS UNCHANGED");
        return;
    }
    std::string swapped;
    if (!pad_) {
        // The first pressed key that has a name is taken; with only nameless keys the wait goes
        // on.
        auto key = std::find_if(keys.begin(), keys.end(),
                                [](engine::KeyCode k) { return !engine::Input::keyName(k).empty(); });
        if (key == keys.end()) return;
        swapped = InputBindings::bindKey(action_, *key, engine().prefs());
    } else {
        // Of several buttons pressed in one frame the first in the list counts. Keys other than
        // Escape are ignored here.
        const std::vector<int> buttons = input->buttonsPressed();
        if (buttons.empty()) return;
        swapped = InputBindings::bindButton(action_, buttons.front(), engine().prefs());
    }
    InputBindings::declare(*input);
    // An empty result gets the plain line with the action and its new keys or buttons; any other
    // text is shown as it came.
    endWait(swapped.empty() ? label + ": " + (pad_ ? InputBindings::buttonsText(action_) : InputBindings::keysText(action_))
                            : swapped);
}

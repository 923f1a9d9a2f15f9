/*
 * Gathers device events between frames, turns them once a frame into an InputFrame, and answers
 * the game's queries by comparing that frame with the one before. SDL events enter through
 * handleEvent, which passes them to the device methods; these keep what is held and what was
 * pressed since the last snapshot. update() then takes the next frame from the devices or from a
 * loaded replay, reduces it to what a recording can carry and writes it out while recording. Key,
 * button, axis and pointer queries read the finished frames and not the device state, so a live
 * run and its replay get the same answers.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// Sticks rest a little off centre; below this they read as 0.
constexpr float kStickDeadZone = 0.2f;
// A trigger or stick must travel this far before it counts as the run's first input.
constexpr float kStickFirstInput = 0.5f;

template <class T>
bool contains(const std::vector<T>& v, T x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
template <class T>
void insertSorted(std::vector<T>& v, T x) {
    // The binary search needs a list that is already sorted. Held and tapped lists are filled
    // through here, which keeps them ordered and free of duplicates.
    auto it = std::lower_bound(v.begin(), v.end(), x);
    if (it == v.end() || *it != x) v.insert(it, x);
}
template <class T>
void eraseValue(std::vector<T>& v, T x) {
    std::erase(v, x);
}

// Pressed this frame: held now and not before, or down and up again between two frames.
template <class T>
bool wentDown(const std::vector<T>& held, const std::vector<T>& tapped, const std::vector<T>& prevHeld, T x) {
    return (contains(held, x) && !contains(prevHeld, x)) || contains(tapped, x);
}
template <class T>
bool wentUp(const std::vector<T>& held, const std::vector<T>& tapped, const std::vector<T>& prevHeld, T x) {
    // A tap counts as both down and up in the same frame: a key pressed and let go between two
    // frames is missing from both held lists, so without the tapped list it would be lost.
    return (!contains(held, x) && contains(prevHeld, x)) || contains(tapped, x);
}

}  // namespace

Input::Input() {
    actions_["Submit"] = ActionBinding{{SDLK_RETURN, SDLK_KP_ENTER}, {SDL_CONTROLLER_BUTTON_A}};
    actions_["Cancel"] = ActionBinding{{SDLK_ESCAPE}, {SDL_CONTROLLER_BUTTON_B}};
    actions_["Menu"] = ActionBinding{{}, {SDL_CONTROLLER_BUTTON_START}};
    actions_["UiNext"] = ActionBinding{{SDLK_TAB}, {}};
    // Bound to nothing by default, but it has to exist: actionDown, actionHeld and actionUp assert
    // that the name is defined. defineAction can replace it, like the other defaults here.
    actions_["UiPrevious"] = ActionBinding{{}, {}};
    actions_["UiUp"] = ActionBinding{{SDLK_UP}, {SDL_CONTROLLER_BUTTON_DPAD_UP}};
    actions_["UiDown"] = ActionBinding{{SDLK_DOWN}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}};
    actions_["UiLeft"] = ActionBinding{{SDLK_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}};
    actions_["UiRight"] = ActionBinding{{SDLK_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
}

Input::~Input() {
    for (auto* c : controllers_) SDL_GameControllerClose(c);
    stopRecording();
    uninstall();
}

void Input::install(Engine& engine) {
    engine_ = &engine;
    engine.installService(*this);
}

void Input::uninstall() {
    // Does nothing when not installed, so the destructor can call it even after an explicit
    // uninstall.
    if (!engine_) return;
    engine_->uninstallService(*this);
    engine_ = nullptr;
}

// --- devices -----------------------------------------------------------------------------

void Input::noteInput(bool touch) {
    // Only the first input of the run decides between handheld and not; a touch after a key press
    // or mouse move no longer changes it.
    if (firstInputSeen_) return;
    firstInputSeen_ = true;
    if (touch) handheld_ = true;
}

void Input::forceHandheld(bool on) {
    handheld_ = on;
    // Forcing it on settles the question for good. Forcing it off leaves the first input undecided
    // if none has come yet, so a first touch can still turn it on.
    if (on) firstInputSeen_ = true;
}

void Input::keyDown(KeyCode key) {
    noteInput(false);
    // A second down for a key that is already held must not count as a new press.
    if (contains(keysHeld_, key)) return;
    insertSorted(keysHeld_, key);
    insertSorted(keysPressedSince_, key);
}

void Input::keyUp(KeyCode key) {
    if (!contains(keysHeld_, key)) return;
    eraseValue(keysHeld_, key);
    // A tap is noted only if the press also came after the last snapshot. The release of a key
    // held since an earlier frame shows up by itself as the difference between the two held lists.
    if (contains(keysPressedSince_, key)) insertSorted(keysTapped_, key);
}

void Input::gamepadButtonDown(int button) {
    noteInput(false);
    if (contains(buttonsHeld_, button)) return;
    insertSorted(buttonsHeld_, button);
    insertSorted(buttonsPressedSince_, button);
}

void Input::gamepadButtonUp(int button) {
    if (!contains(buttonsHeld_, button)) return;
    eraseValue(buttonsHeld_, button);
    // The same rule as in keyUp: down and up within one frame would otherwise leave no trace.
    if (contains(buttonsPressedSince_, button)) insertSorted(buttonsTapped_, button);
}

void Input::gamepadAxis(int axis, float value) {
    // The axis indexes stick_ directly, so a number outside the known range is dropped here.
    if (axis < 0 || axis >= kGamepadAxes) return;
    value = std::clamp(value, -1.0f, 1.0f);
    // The value is stored without a dead zone, which axis() applies when asked. This higher
    // threshold keeps a resting or drifting stick from passing as the run's first input.
    if (std::fabs(value) >= kStickFirstInput) noteInput(false);
    stick_[axis] = value;
}

void Input::pointerMove(Vec2 position) {
    noteInput(false);
    mouse_ = position;
}

void Input::pointerButtonDown(Vec2 position) {
    noteInput(false);
    mouse_ = position;
    // The position has been taken over by now, so a repeated down still moves the pointer but does
    // not count as another press.
    if (mouseDown_) return;
    mouseDown_ = true;
    mousePressedSince_ = true;
}

void Input::pointerButtonUp(Vec2 position) {
    mouse_ = position;
    if (!mouseDown_) return;
    mouseDown_ = false;
    if (mousePressedSince_) mouseTapped_ = true;
}

void Input::touchDown(int64_t finger, Vec2 position) {
    noteInput(true);
    // A repeated down for a finger that is still on the screen only moves it; it keeps its id and
    // is not reported as pressed again.
    if (auto it = fingers_.find(finger); it != fingers_.end() && it->second.down) {
        it->second.position = position;
        return;
    }
    // The smallest id no finger holds, so ids stay small and a recording stays readable.
    int id = 1;
    // Starts over after each collision, because a finger already passed may hold the next id. With
    // ids 1 and 3 taken, the first pass moves on to 2 and the second finds it free. Ids begin at 1
    // since 0 is the mouse.
    for (bool taken = true; taken;) {
        taken = false;
        for (auto& [f, st] : fingers_)
            if (st.id == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers_[finger] = Finger{id, position, true, true};
}

void Input::touchMove(int64_t finger, Vec2 position) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end() && it->second.down) it->second.position = position;
}

void Input::touchUp(int64_t finger, Vec2 position) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end() || !it->second.down) return;
    it->second.position = position;
    // The entry stays in the map until snapshotDevices has reported the release; erasing it here
    // would make the finger vanish without one.
    it->second.down = false;
}

void Input::focusLost() {
    // No tap for what is let go here: a press cut short by losing focus is not a click.
    keysHeld_.clear();
    keysPressedSince_.clear();
    buttonsHeld_.clear();
    buttonsPressedSince_.clear();
    for (float& a : stick_) a = 0.0f;
    // If the last frame showed the button held, the next snapshot still reports a release, because
    // it compares with that frame.
    mouseDown_ = false;
    mousePressedSince_ = false;
    for (auto& [f, st] : fingers_) {
        st.down = false;
        st.fresh = false;
    }
}

void Input::setCursorVisible(bool visible) {
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    // Before the video subsystem is up only the wish is remembered and SDL is not called.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Input::setCoordinateMapping(Vec2 windowSize, Vec2 outputSize) {
    windowSize_ = windowSize;
    outputSize_ = outputSize;
}

void Input::handleEvent(const SDL_Event& e) {
    auto windowPoint = [&](int x, int y) {
        // Mouse events come in window units, while positions are kept in output pixels. With a
        // window 800 wide and an output 1600 wide, x = 100 becomes 200. A window size of 0, as
        // before any mapping is set, falls back to a factor of 1.
        float sx = windowSize_.x > 0 ? outputSize_.x / windowSize_.x : 1.0f;
        float sy = windowSize_.y > 0 ? outputSize_.y / windowSize_.y : 1.0f;
        return Vec2{x * sx, y * sy};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
            // The system's auto-repeat is not a new press.
            if (!e.key.repeat) keyDown(e.key.keysym.sym);
            break;
        case SDL_KEYUP:
            keyUp(e.key.keysym.sym);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // On arrival SDL gives a device index, on removal an instance id, which is why the two
            // cases look the controller up differently.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                // Taken off the list before it is closed, or the destructor would close it a
                // second time.
                std::erase(controllers_, c);
                SDL_GameControllerClose(c);
            }
            // What the pad held must not stay held.
            buttonsHeld_.clear();
            for (float& a : stick_) a = 0.0f;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            gamepadButtonDown(e.cbutton.button);
            break;
        case SDL_CONTROLLERBUTTONUP:
            gamepadButtonUp(e.cbutton.button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // The raw value runs from -32768 to 32767, so the lowest one lands just below -1;
            // gamepadAxis clamps it.
            gamepadAxis(e.caxis.axis, e.caxis.value / 32767.0f);
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. Leaving those out keeps one finger from
            // appearing both as a touch and as the mouse, and from marking the run as not
            // handheld.
            if (e.motion.which != SDL_TOUCH_MOUSEID) pointerMove(windowPoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointerButtonDown(windowPoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointerButtonUp(windowPoint(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            // Finger positions arrive as fractions of the window from 0 to 1, so they are scaled
            // by the output size alone: 0.5 on an output 1600 wide is 800.
            touchDown(e.tfinger.fingerId, {e.tfinger.x * outputSize_.x, e.tfinger.y * outputSize_.y});
            break;
        case SDL_FINGERMOTION:
            touchMove(e.tfinger.fingerId, {e.tfinger.x * outputSize_.x, e.tfinger.y * outputSize_.y});
            break;
        case SDL_FINGERUP:
            touchUp(e.tfinger.fingerId, {e.tfinger.x * outputSize_.x, e.tfinger.y * outputSize_.y});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost();
            break;
        default:
            break;
    }
}

// --- frame -------------------------------------------------------------------------------

InputFrame Input::snapshotDevices() {
    InputFrame f;
    // The held lists are copied and live on; the tapped ones are emptied at the end, so each tap
    // lands in exactly one snapshot.
    f.keysHeld = keysHeld_;
    f.keysTapped = keysTapped_;
    f.buttonsHeld = buttonsHeld_;
    f.buttonsTapped = buttonsTapped_;
    for (int i = 0; i < kGamepadAxes; ++i) f.gamepadAxes[i] = stick_[i];
    f.mouse = mouse_;
    f.handheld = handheld_;

    // frame_ is still the last frame here, since update() replaces it only after this returns. The
    // mouse's press and release are derived from whether that frame held pointer 0.
    const PointerState* prevMouse = nullptr;
    for (auto& p : frame_.pointers)
        if (p.id == 0) prevMouse = &p;
    const bool prevHeld = prevMouse && prevMouse->held;
    // Pointer 0 exists only while the button is down and in the frame that reports its release or
    // a tap; a mouse that merely moves is found in f.mouse.
    if (mouseDown_ || mouseTapped_ || prevHeld) {
        PointerState m;
        m.id = 0;
        m.position = mouse_;
        m.held = mouseDown_;
        // For a click that begins and ends between two frames, mouseDown_ is false and
        // mouseTapped_ true, giving pressed and released together with held false.
        m.pressed = (mouseDown_ && !prevHeld) || mouseTapped_;
        m.released = (!mouseDown_ && prevHeld) || mouseTapped_;
        f.pointers.push_back(m);
    }
    std::vector<PointerState> touches;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& st = it->second;
        PointerState p;
        p.id = st.id;
        p.position = st.position;
        p.held = st.down;
        p.pressed = st.fresh;
        p.released = !st.down;
        p.touch = true;
        // A finger let go by focusLost before it was ever seen is simply forgotten.
        if (p.held || p.pressed || p.released) touches.push_back(p);
        st.fresh = false;
        // A lifted finger goes once its release is in the frame, which also frees its id for the
        // next touch.
        it = st.down ? std::next(it) : fingers_.erase(it);
    }
    // Ordered by our own small ids rather than by the map's finger keys, with the mouse ahead of
    // them, so the list has a settled order.
    std::sort(touches.begin(), touches.end(), [](auto& a, auto& b) { return a.id < b.id; });
    f.pointers.insert(f.pointers.end(), touches.begin(), touches.end());

    keysTapped_.clear();
    keysPressedSince_.clear();
    buttonsTapped_.clear();
    buttonsPressedSince_.clear();
    mouseTapped_ = false;
    mousePressedSince_ = false;
    return f;
}

void Input::beginFrame() { update(); }

void Input::update() {
    if (engine_) {
        int64_t now = engine_->time().frameCount();
        // Makes a second call within the same engine frame harmless. Without this it would wipe
        // the frame's presses, or use up two replay frames at once. When no engine is installed,
        // every call counts as a new frame.
        if (now == lastFrame_) return;
        lastFrame_ = now;
    }
    InputFrame next;
    if (replaying_) {
        if (replayPos_ < replay_.size()) {
            next = replay_[replayPos_++];
        } else {
            // Nothing is held once it has run out, but the mouse stays where it was and the
            // machine is still the kind the recording was made on.
            next.mouse = frame_.mouse;
            next.handheld = frame_.handheld;
        }
        // Devices are not read while replaying, but what they did must not pile up either.
        (void)snapshotDevices();
    } else {
        next = snapshotDevices();
    }
    // What a recording could not carry is not seen live either, so a replay sees the same.
    makeRecordable(next);
    // The order matters: the current frame must move to previous_ before the new one takes its
    // place, as presses and releases are the difference between the two.
    previous_ = std::move(frame_);
    frame_ = std::move(next);
    if (record_) {
        // Flushed each frame: a run that crashes still leaves the frames up to the crash.
        std::string line = formatInputFrame(frame_);
        line += '\n';
        // A failed write ends the recording but not the run. The message is copied before the file
        // is dropped, and stopRecording reports the failure later.
        if (!record_->write(line) || !record_->flush()) {
            recordError_ = "--record: " + record_->error();
            record_.reset();
        }
    }
}

// --- queries -----------------------------------------------------------------------------

float Input::axis(const std::string& name) const {
    auto it = axes_.find(name);
    // An undefined axis quietly reads 0, unlike an undefined action, which trips an assert.
    if (it == axes_.end()) return 0.0f;
    const AxisBinding& b = it->second;
    float keys = 0.0f;
    for (KeyCode k : b.negativeKeys)
        if (contains(frame_.keysHeld, k)) {
            keys -= 1.0f;
            // One key per direction is enough: two keys bound to the same side still give 1, not
            // 2.
            break;
        }
    for (KeyCode k : b.positiveKeys)
        if (contains(frame_.keysHeld, k)) {
            keys += 1.0f;
            break;
        }
    // Keys win over the stick. Opposite keys cancel out to 0, and then the stick is read as if no
    // key were held.
    if (keys != 0.0f) return keys;
    if (b.gamepadAxis < 0 || b.gamepadAxis >= kGamepadAxes) return 0.0f;
    float v = frame_.gamepadAxes[b.gamepadAxis];
    if (b.invertGamepad) v = -v;
    float mag = std::fabs(v);
    if (mag < kStickDeadZone) return 0.0f;
    // Stretches what lies beyond the dead zone back to the full range, so the value grows from 0
    // instead of jumping to 0.2. A stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and one at 1 gives
    // 1.
    float scaled = std::min(1.0f, (mag - kStickDeadZone) / (1.0f - kStickDeadZone));
    return v < 0 ? -scaled : scaled;
}

bool Input::axisFromKeys(const std::string& name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return false;
    // Tells whether any bound key is held, which is also true when opposite keys cancel and axis()
    // falls back to the stick.
    for (const auto* keys : {&it->second.negativeKeys, &it->second.positiveKeys})
        for (KeyCode k : *keys)
            if (contains(frame_.keysHeld, k)) return true;
    return false;
}

void Input::defineAxis(const std::string& name, AxisBinding binding) { axes_[name] = std::move(binding); }

void Input::defineAction(const std::string& name, ActionBinding binding) { actions_[name] = std::move(binding); }

bool Input::actionDown(const std::string& name) const {
    auto it = actions_.find(name);
    assert(it != actions_.end() && "input action not defined");
    // Where asserts are compiled out, an undefined action reads as not pressed.
    if (it == actions_.end()) return false;
    for (KeyCode k : it->second.keys)
        if (keyPressed(k)) return true;
    for (int b : it->second.gamepadButtons)
        if (buttonPressed(b)) return true;
    return false;
}

bool Input::actionHeld(const std::string& name) const {
    auto it = actions_.find(name);
    assert(it != actions_.end() && "input action not defined");
    if (it == actions_.end()) return false;
    for (KeyCode k : it->second.keys)
        if (keyHeld(k)) return true;
    for (int b : it->second.gamepadButtons)
        if (buttonHeld(b)) return true;
    return false;
}

bool Input::actionUp(const std::string& name) const {
    auto it = actions_.find(name);
    assert(it != actions_.end() && "input action not defined");
    if (it == actions_.end()) return false;
    bool released = false;
    for (KeyCode k : it->second.keys) released = released || keyReleased(k);
    for (int b : it->second.gamepadButtons) released = released || buttonReleased(b);
    // Letting go of one of two keys held for the same action does not end it.
    return released && !actionHeld(name);
}

bool Input::keyHeld(KeyCode key) const { return contains(frame_.keysHeld, key); }
bool Input::keyPressed(KeyCode key) const {
    return wentDown(frame_.keysHeld, frame_.keysTapped, previous_.keysHeld, key);
}
bool Input::keyReleased(KeyCode key) const {
    return wentUp(frame_.keysHeld, frame_.keysTapped, previous_.keysHeld, key);
}
bool Input::buttonHeld(int button) const { return contains(frame_.buttonsHeld, button); }
bool Input::buttonPressed(int button) const {
    return wentDown(frame_.buttonsHeld, frame_.buttonsTapped, previous_.buttonsHeld, button);
}
bool Input::buttonReleased(int button) const {
    return wentUp(frame_.buttonsHeld, frame_.buttonsTapped, previous_.buttonsHeld, button);
}

std::vector<KeyCode> Input::keysPressed() const {
    std::vector<KeyCode> out;
    // The rule of wentDown applied to whole lists: newly held keys first, then taps. A key
    // pressed, let go and pressed again within one frame is in both, hence the check against
    // duplicates.
    for (KeyCode k : frame_.keysHeld)
        if (!contains(previous_.keysHeld, k)) out.push_back(k);
    for (KeyCode k : frame_.keysTapped)
        if (!contains(out, k)) out.push_back(k);
    // Taps were appended behind the held keys, so the order has to be restored.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> Input::buttonsPressed() const {
    std::vector<int> out;
    for (int b : frame_.buttonsHeld)
        if (!contains(previous_.buttonsHeld, b)) out.push_back(b);
    for (int b : frame_.buttonsTapped)
        if (!contains(out, b)) out.push_back(b);
    std::sort(out.begin(), out.end());
    return out;
}

const ActionBinding& Input::actionBinding(const std::string& name) const {
    auto it = actions_.find(name);
    // The name must have been defined. The reference is to the stored binding itself, so defining
    // the same action again changes what the caller sees.
    assert(it != actions_.end() && "unknown input action");
    return it->second;
}

const AxisBinding& Input::axisBinding(const std::string& name) const {
    auto it = axes_.find(name);
    assert(it != axes_.end() && "unknown input axis");
    return it->second;
}

std::string Input::keyName(KeyCode key) {
    // Decided here rather than by SDL's key map, which is empty until a window exists: a key
    // code is a scan code with SDL's mark, a control key SDL names, or a character.
    bool known;
    if (key & SDLK_SCANCODE_MASK) {
        const int code = key & ~SDLK_SCANCODE_MASK;
        // The range is checked before SDL is asked for a name, and a scan code whose name is empty
        // counts as unknown.
        known = code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES &&
                *SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) != '\0';
    } else {
        // Letters have lower-case key codes in SDL, so 'a' is a key and 'A' is not. Of the higher
        // codes, the control characters below 0xA0 and the surrogates 0xD800 to 0xDFFF are no
        // characters to show. An unknown key yields an empty name.
        known = key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_TAB ||
                key == SDLK_DELETE || (key >= ' ' && key <= '~' && !(key >= 'A' && key <= 'Z')) ||
                (key >= 0xA0 && key <= 0x10FFFF && !(key >= 0xD800 && key <= 0xDFFF));
    }
    if (!known) return {};
    const char* name = SDL_GetKeyName(key);
    return name ? name : "";
}

std::string Input::buttonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "A";
        case SDL_CONTROLLER_BUTTON_B: return "B";
        case SDL_CONTROLLER_BUTTON_X: return "X";
        case SDL_CONTROLLER_BUTTON_Y: return "Y";
        case SDL_CONTROLLER_BUTTON_BACK: return "BACK";
        case SDL_CONTROLLER_BUTTON_GUIDE: return "GUIDE";
        case SDL_CONTROLLER_BUTTON_START: return "START";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L3";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R3";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-UP";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-DOWN";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-LEFT";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-RIGHT";
        case SDL_CONTROLLER_BUTTON_MISC1: return "SHARE";
        case SDL_CONTROLLER_BUTTON_PADDLE1: return "P1";
        case SDL_CONTROLLER_BUTTON_PADDLE2: return "P2";
        case SDL_CONTROLLER_BUTTON_PADDLE3: return "P3";
        case SDL_CONTROLLER_BUTTON_PADDLE4: return "P4";
        case SDL_CONTROLLER_BUTTON_TOUCHPAD: return "TOUCHPAD";
        default: return {};
    }
}

const PointerState* Input::pointer(int id) const {
    // The result points into the current frame, so it must not be kept past the next update. Id 0
    // is the mouse; null means that this pointer is neither held nor just released.
    for (auto& p : frame_.pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// --- record / replay ---------------------------------------------------------------------

bool Input::startRecording(const std::string& path, std::string& error, const InputRunInfo& run) {
    // Ends a running recording first. The error is cleared afterwards, because closing the old
    // file may have set one that does not concern the new recording.
    stopRecording();
    recordError_.clear();
    auto out = std::make_unique<OutputFile>();
    std::string head = std::string(kInputRecordingHeader) + "\n";
    if (!run.empty()) head += formatRunInfo(run) + "\n";
    // Writing and flushing the head now lets an unusable path fail here rather than in the first
    // frame. record_ is set only once all three steps have worked.
    if (!out->open(path) || !out->write(head) || !out->flush()) {
        error = "--record: " + out->error();
        return false;
    }
    record_ = std::move(out);
    return true;
}

bool Input::stopRecording() {
    // With no recording open this tells how the last one ended: false if update() had to drop it
    // after a failed write.
    if (!record_) return recordError_.empty();
    if (!record_->close()) recordError_ = "--record: " + record_->error();
    record_.reset();
    return recordError_.empty();
}

namespace {

// One line of a recording, read without ever holding more than kMaxInputLineBytes of it.
enum class LineRead { Line, End, TooLong, Failed };

LineRead readLine(std::FILE* in, std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(in)) != EOF) {
        if (c == '\n') return LineRead::Line;
        // Tested before the character is added, so a line of exactly kMaxInputLineBytes still
        // passes if its line break follows.
        if (line.size() == kMaxInputLineBytes) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
    if (std::ferror(in)) return LineRead::Failed;
    // The last line may lack its line break: "a\nb" reads as two lines and then End, and a final
    // break adds no empty line.
    return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace

// Reads and checks the whole file before touching the replay state, so on failure whatever was
// loaded before stays as it was.
bool Input::startReplay(const std::string& path, std::string& error) {
    // A directory opens as a stream that reads nothing: say what it is, not that it is empty.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "--replay: " + quotedPath(path) + " is a directory, not an input recording";
        return false;
    }
    // The smart pointer closes the file on every return below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) {
        error = "--replay: cannot read the input recording " + quotedPath(path) + ": " + std::strerror(errno);
        return false;
    }
    std::vector<InputFrame> frames;
    std::string line;
    int number = 0;
    bool blankSeen = false;
    int blankLine = 0;
    auto fail = [&](const std::string& why) {
        error = "--replay: " + quotedPath(path) + " line " + std::to_string(number) + ": " + why;
        return false;
    };
    for (;;) {
        LineRead got = readLine(in.get(), line);
        if (got == LineRead::End) break;
        // Counted before any check, so messages give the line number that an editor shows,
        // starting at 1.
        ++number;
        if (got == LineRead::Failed) return fail(std::string("cannot be read: ") + std::strerror(errno));
        if (got == LineRead::TooLong) {
            // An overlong first line suggests another kind of file altogether, so the message
            // speaks of the header rather than of the length.
            if (number == 1)
                return fail("not an input recording (expected '" + std::string(kInputRecordingHeader) + "', found " +
                            quoteBytes(line) + ")");
            return fail("longer than " + std::to_string(kMaxInputLineBytes) + " bytes, which no frame is");
        }
        // Accepts files whose line breaks were turned into CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kInputRecordingHeader)
                return fail("not an input recording (expected '" + std::string(kInputRecordingHeader) + "', found " +
                            quoteBytes(line) + ")");
            continue;
        }
        // Only checked for being well formed here; the values are dropped, and readRunInfo is what
        // hands them to a caller.
        if (number == 2 && isRunInfoLine(line)) {
            InputRunInfo run;
            std::string why;
            if (!parseRunInfo(line, run, why)) return fail(why);
            continue;
        }
        if (line.empty()) {
            // Blank lines are fine at the end of the file but not between frames. Dropping one
            // silently would hide a gap, so the first is remembered for the message.
            blankSeen = true;
            if (!blankLine) blankLine = number;
            continue;
        }
        if (blankSeen) return fail("a blank line (line " + std::to_string(blankLine) + ") is followed by more frames");
        // Exactly kMaxReplayFrames frames are allowed; the next one fails before it is parsed.
        if (frames.size() == kMaxReplayFrames)
            return fail("more than " + std::to_string(kMaxReplayFrames) + " frames, longer than a replay may be");
        std::string why;
        InputFrame f;
        if (!parseInputFrame(line, f, why)) return fail(why);
        frames.push_back(std::move(f));
    }
    // An empty file ends the loop before the header check could run, so it needs its own message.
    if (number == 0) {
        error = "--replay: " + quotedPath(path) + " line 1: the file is empty (expected '" + kInputRecordingHeader + "')";
        return false;
    }
    replay_ = std::move(frames);
    // The first replayed frame is delivered by the next update(). A file with a header but no
    // frames is accepted and replays as nothing held.
    replayPos_ = 0;
    replaying_ = true;
    return true;
}

bool Input::readRunInfo(const std::string& path, InputRunInfo& run, std::string& error) {
    run.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::string first, second;
    // A file that is missing or too short is not an error here: the run info is optional, and
    // startReplay reports what is wrong with the file itself.
    if (!in || readLine(in.get(), first) != LineRead::Line || readLine(in.get(), second) != LineRead::Line) return true;
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (!second.empty() && second.back() == '\r') second.pop_back();
    if (first != kInputRecordingHeader || !isRunInfoLine(second)) return true;
    std::string why;
    // Only a run info line that is present but malformed makes this fail.
    if (parseRunInfo(second, run, why)) return true;
    error = "--replay: " + quotedPath(path) + " line 2: " + why;
    return false;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Vec2.h"
#include "engine/input/InputFrame.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

// What kind of machine the player holds: a desktop (keyboard, mouse, gamepad) or a handheld
// (touch screen with on-screen controls).
enum class DeviceKind { Desktop, Handheld };

// A named axis: keys pulling toward −1 and +1, and optionally one gamepad stick axis.
struct AxisBinding {
    std::vector<KeyCode> negativeKeys;  // held: −1
    std::vector<KeyCode> positiveKeys;  // held: +1
    int gamepadAxis = -1;               // SDL_GameControllerAxis, or −1 for none
    bool invertGamepad = false;         // SDL's stick y grows downward; ours grows upward
};

// A named action: any of its keys or gamepad buttons.
struct ActionBinding {
    std::vector<KeyCode> keys;
    std::vector<int> gamepadButtons;  // SDL_GameControllerButton values
};

// The engine's input service and system.
//
// Devices feed it with plain calls (keyDown, pointerMove, touchDown, ...) at any time between
// frames; beginFrame takes one snapshot of them, and every query during the frame reads that
// snapshot, so all components of a frame see the same input. A key pressed and released
// between two frames still counts as down and up in the next frame.
//
// Axes are named by the program (defineAxis), each −1 to 1. Keys give −1, 0 or 1 at once (no
// smoothing); the stick gives its position after the dead zone, rescaled so the edge of the
// dead zone is 0. When keys and stick both speak, the keys win.
//
// Built-in actions (the interface uses them): "Submit" (Return, keypad Enter; gamepad A),
// "Cancel" (Escape; gamepad B), "Menu" (gamepad Start), "UiNext" (Tab), "UiPrevious" (no
// key by default), "UiUp", "UiDown", "UiLeft", "UiRight" (arrows; d-pad). The interface also
// reads the left stick as directions. Space is left free for the game. The game adds its
// own ("Fire", ...) with defineAction, or rebinds these.
//
// Pointers: the mouse is pointer 0 (its left button); each touching finger is a pointer with
// an id of 1 or more, stable while the finger stays down. Positions are output pixels, origin
// top-left, y down.
//
// Record and replay: with a recording started, each frame's snapshot is written as one line;
// with a replay started, snapshots come from the file instead of the devices (device calls
// are ignored), and once it runs out every frame is empty.
class Input final : public EngineSystem {
public:
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Provides this as the engine's Input service and adds it as a system. Install it before
    // the interface, which reads the snapshot in its own beginFrame.
    void install(Engine& engine);
    // Leaves the engine it was installed in (also done by the destructor).
    void uninstall();

    // --- devices (between frames) -------------------------------------------------------
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void gamepadButtonDown(int button);
    void gamepadButtonUp(int button);
    // `value` −1 to 1 (SDL's raw value divided by 32767).
    void gamepadAxis(int axis, float value);
    void pointerMove(Vec2 position);
    void pointerButtonDown(Vec2 position);
    void pointerButtonUp(Vec2 position);
    // `finger` is the device's own finger id; positions are output pixels.
    void touchDown(int64_t finger, Vec2 position);
    void touchMove(int64_t finger, Vec2 position);
    void touchUp(int64_t finger, Vec2 position);
    // The window lost focus: everything held is let go (it reads as up in the next frame).
    void focusLost();
    // Feeds one SDL event (keyboard, mouse, touch, game controller, window focus). Mouse
    // events that SDL makes up from touches are ignored; the touches themselves count.
    void handleEvent(const SDL_Event& event);
    // How SDL's coordinates map to output pixels: mouse positions come in window points and
    // touches as fractions of the window. Defaults to 1280 × 720 for both.
    void setCoordinateMapping(Vec2 windowSize, Vec2 outputSize);

    // --- device kind -------------------------------------------------------------------
    // Decided by the first input of the run (a touch makes it Handheld), or forced.
    DeviceKind deviceKind() const { return frame_.handheld ? DeviceKind::Handheld : DeviceKind::Desktop; }
    bool isHandheld() const { return frame_.handheld; }
    void forceHandheld(bool on);

    // --- the system's mouse cursor ------------------------------------------------------
    // Shown by default; a game that draws its own pointer (a crosshair) hides it. Only a
    // window has one; elsewhere this is just remembered.
    void setCursorVisible(bool visible);
    bool cursorVisible() const { return cursorVisible_; }

    // --- queries (the current frame's snapshot) -----------------------------------------
    // −1 to 1; 0 for an axis never defined.
    float axis(const std::string& name) const;
    // The axis's value comes from its keys this frame (one of them is held), not a stick.
    bool axisFromKeys(const std::string& name) const;
    void defineAxis(const std::string& name, AxisBinding binding);
    // Replaces the action's bindings (or adds the action).
    void defineAction(const std::string& name, ActionBinding binding);
    bool hasAction(const std::string& name) const { return actions_.count(name) != 0; }
    // Went down this frame / is held / went up this frame. An unknown name is a fault.
    bool actionDown(const std::string& name) const;
    bool actionHeld(const std::string& name) const;
    bool actionUp(const std::string& name) const;

    bool keyHeld(KeyCode key) const;
    bool keyPressed(KeyCode key) const;   // went down this frame
    bool keyReleased(KeyCode key) const;  // went up this frame
    bool buttonHeld(int button) const;
    bool buttonPressed(int button) const;
    bool buttonReleased(int button) const;
    // Every key / gamepad button that went down this frame, in code order (a rebinding
    // screen waits for the next one).
    std::vector<KeyCode> keysPressed() const;
    std::vector<int> buttonsPressed() const;
    // What an action or axis is bound to now; an unknown name is a fault.
    const ActionBinding& actionBinding(const std::string& name) const;
    const AxisBinding& axisBinding(const std::string& name) const;

    // A key's name as a person reads it ("Space", "F", "Left Shift"); empty for a code that
    // names no key.
    static std::string keyName(KeyCode key);
    // A gamepad button's name as printed on most pads ("A", "LB", "START"); empty for none.
    static std::string buttonName(int button);

    // The mouse pointer's position (the last known one).
    Vec2 mousePosition() const { return frame_.mouse; }
    // Every pointer that is down, or went up this frame, mouse first then fingers by id.
    const std::vector<PointerState>& pointers() const { return frame_.pointers; }
    const PointerState* pointer(int id) const;

    // The snapshot of this frame, and of the frame before.
    const InputFrame& frame() const { return frame_; }
    const InputFrame& previousFrame() const { return previous_; }

    // --- record / replay ---------------------------------------------------------------
    // False with `error` naming the file when it cannot be written. `run` is kept in the
    // recording's second line (see InputRunInfo), when there is any.
    bool startRecording(const std::string& path, std::string& error, const InputRunInfo& run = {});
    // Closes the recording; false when any of it did not reach the file (see recordError).
    bool stopRecording();
    // Why the recording stopped short ("--record: cannot write FILE: reason"), or empty.
    // A frame that cannot be written stops the recording; the run goes on.
    const std::string& recordError() const { return recordError_; }
    // Reads the file line by line, checking every line before the first frame plays; false
    // with `error` naming the file and line when it cannot be read or is malformed.
    bool startReplay(const std::string& path, std::string& error);
    // What a recording keeps of its run, read before anything starts (the run's seed is set
    // before the first scene): empty for a recording without it. False with `error` only when
    // the run line is malformed; a file that is no recording at all is startReplay's to tell.
    static bool readRunInfo(const std::string& path, InputRunInfo& run, std::string& error);
    // The longest replay read: about 4.9 hours at 60 frames a second.
    static constexpr size_t kMaxReplayFrames = size_t{1} << 20;
    bool replaying() const { return replaying_; }
    // Frames of the replay not yet played.
    size_t replayFramesLeft() const { return replay_.size() - replayPos_; }

    // --- frame -------------------------------------------------------------------------
    // Takes this frame's snapshot: update() once a frame (a second call in the same engine
    // frame does nothing, so the interface can make sure of it from its own beginFrame).
    // Outside an engine every call takes a snapshot, which is what a test stepping Input
    // alone wants.
    void beginFrame() override;
    void update();

private:
    struct Finger {
        int id;
        Vec2 position;
        bool down;
        bool fresh;  // went down since the last snapshot
    };
    void noteInput(bool touch);
    InputFrame snapshotDevices();

    Engine* engine_ = nullptr;
    int64_t lastFrame_ = -1;
    // Live device state.
    std::vector<KeyCode> keysHeld_, keysPressedSince_, keysTapped_;
    std::vector<int> buttonsHeld_, buttonsPressedSince_, buttonsTapped_;
    float stick_[kGamepadAxes] = {};
    Vec2 mouse_{};
    bool mouseDown_ = false, mousePressedSince_ = false, mouseTapped_ = false;
    std::map<int64_t, Finger> fingers_;  // by the device's finger id
    std::vector<_SDL_GameController*> controllers_;
    bool firstInputSeen_ = false;
    bool cursorVisible_ = true;
    bool handheld_ = false;
    Vec2 windowSize_{1280, 720}, outputSize_{1280, 720};

    std::map<std::string, AxisBinding> axes_;
    std::map<std::string, ActionBinding> actions_;
    InputFrame frame_, previous_;

    std::unique_ptr<OutputFile> record_;
    std::string recordError_;
    std::vector<InputFrame> replay_;
    size_t replayPos_ = 0;
    bool replaying_ = false;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quote.h"
#include "engine/core/Vec2.h"

namespace engine {

// A key, as SDL's key code (SDLK_a, SDLK_LEFT, ...): what the key means, not where it sits.
using KeyCode = int32_t;

// Gamepad axes kept per frame: SDL_CONTROLLER_AXIS_LEFTX up to TRIGGERRIGHT.
inline constexpr int kGamepadAxes = 6;

// One pointer in one frame: the mouse (id 0) or a finger (id 1 and up).
struct PointerState {
    int id = 0;
    Vec2 position{};        // output pixels, origin top-left, y down
    bool held = false;      // down at the end of the frame
    bool pressed = false;   // went down during the frame
    bool released = false;  // went up during the frame (a tap has pressed and released)
    bool touch = false;     // a finger, not the mouse

    bool operator==(const PointerState&) const = default;
};

// Everything the input devices said in one frame. This is what a recording holds, one line
// a frame, so a replay sees exactly what the recorded run saw.
struct InputFrame {
    std::vector<KeyCode> keysHeld;    // sorted
    std::vector<KeyCode> keysTapped;  // sorted; pressed and released since the last frame
    std::vector<int> buttonsHeld;     // gamepad buttons, sorted
    std::vector<int> buttonsTapped;
    float gamepadAxes[kGamepadAxes] = {};  // −1 to 1, before any dead zone
    Vec2 mouse{};                          // the mouse's last position
    std::vector<PointerState> pointers;    // mouse first, then fingers by id
    bool handheld = false;                 // the device kind at this frame

    bool operator==(const InputFrame&) const = default;
};

// Pointer ids a recording carries: 0 (the mouse) up to this.
inline constexpr int kMaxPointerId = 1000000;
// A recording's lines are at most this long; a longer one is not a recording's.
inline constexpr size_t kMaxInputLineBytes = 64 * 1024;

// The first line of a recording.
inline constexpr const char* kInputRecordingHeader = "deadtown-input 1";

// What a recording keeps of the run it was made in (a seed, a start scene, a version: the
// caller's names), as the line after the first: "run name=value name=value". Names are
// lower-case letters, values printable without spaces. Recordings made before it have none.
using InputRunInfo = std::map<std::string, std::string>;
std::string formatRunInfo(const InputRunInfo& run);
// Whether a line is a run line at all (it may still be malformed).
bool isRunInfoLine(const std::string& line);
// False with `why` (quoting the bytes) when a run line is malformed.
bool parseRunInfo(const std::string& line, InputRunInfo& run, std::string& why);

// One frame as one line (no newline). Floats are written so they read back exactly.
std::string formatInputFrame(const InputFrame& frame);
// Reads a line written by formatInputFrame. False with `why` saying what is wrong (quoting
// the line's bytes with quoteBytes).
bool parseInputFrame(const std::string& line, InputFrame& frame, std::string& why);

// Puts every value in the range a recording carries: a float that is not finite becomes 0,
// gamepad axes are clamped to -1..1, pointer ids to 0..kMaxPointerId. Whatever the frame
// held, formatInputFrame then writes a line parseInputFrame reads back as an equal frame.
void makeRecordable(InputFrame& frame);

}  // namespace engine

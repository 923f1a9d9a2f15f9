// The input service: axes, actions, edges between frames, pointers, the device kind, and
// record then replay.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// One frame at 60 frames a second.
constexpr double kDt = 1.0 / 60.0;

// The two axes a program names, as a game's bindings would.
void defineMoveAxes(Input& in) {
    // The first key list pushes the axis towards -1, the second towards +1; then come the stick
    // axis and whether its sign is turned.
    in.defineAxis("Horizontal", AxisBinding{{SDLK_LEFT, SDLK_a}, {SDLK_RIGHT, SDLK_d}, SDL_CONTROLLER_AXIS_LEFTX, false});
    // Turned, because SDL's stick y grows downward: a stick pushed fully up reports -1 and must
    // read as +1, like the up key.
    in.defineAxis("Vertical", AxisBinding{{SDLK_DOWN, SDLK_s}, {SDLK_UP, SDLK_w}, SDL_CONTROLLER_AXIS_LEFTY, true});
}

// Members are destroyed in reverse order of declaration, so the input goes before the engine it is
// installed in. Keep this order.
struct InputFixture : ::testing::Test {
    Engine engine;
    Input input;
    void SetUp() override {
        engine.scenes().add(0, [](Scene&) {});
        input.install(engine);
        defineMoveAxes(input);
        engine.loadSceneNow(0);
    }
    // Device calls made before a step show up in the state read after it.
    void step() { engine.frame(kDt); }
};

// The process id keeps test runs going on at the same time from overwriting each other's files;
// the name separates the tests within one run.
std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("deadtown-input-" + std::to_string(::getpid()) + "-" + name)).string();
}

TEST_F(InputFixture, AxesFromKeysAndStick) {
    struct Case {
        std::vector<KeyCode> keys;
        float stickX, stickY;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{SDLK_RIGHT}, 0, 0, 1, 0},
        {{SDLK_a}, 0, 0, -1, 0},
        {{SDLK_w, SDLK_d}, 0, 0, 1, 1},
        {{SDLK_DOWN}, 0, 0, 0, -1},
        {{SDLK_LEFT, SDLK_RIGHT}, 0, 0, 0, 0},  // both ways at once cancel
        {{}, 0.1f, -0.15f, 0, 0},               // inside the dead zone
        {{}, 1.0f, -1.0f, 1, 1},                // stick y grows downward, Vertical upward
        {{}, 0.6f, 0, 0.5f, 0},                 // rescaled from the dead zone's edge
        {{SDLK_LEFT}, 1.0f, 0, -1, 0},          // keys win over the stick
    };
    // Each round sets both stick axes anew and releases its keys at the end, so nothing carries
    // over into the next. The rescaled row fits a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // That is why 0.1 and -0.15 read as zero.
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) input.keyDown(k);
        input.gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.stickX);
        input.gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, c.stickY);
        step();
        EXPECT_NEAR(input.axis("Horizontal"), c.horizontal, 1e-5f) << "case with stick x " << c.stickX;
        EXPECT_NEAR(input.axis("Vertical"), c.vertical, 1e-5f) << "case with stick y " << c.stickY;
        for (KeyCode k : c.keys) input.keyUp(k);
    }
    // An unknown name gives a neutral value rather than an error.
    EXPECT_EQ(input.axis("NoSuchAxis"), 0.0f);
}

TEST_F(InputFixture, ActionEdgesHoldAndTapBetweenFrames) {
    input.defineAction("Fire", ActionBinding{{SDLK_j}, {SDL_CONTROLLER_BUTTON_X}});
    input.keyDown(SDLK_j);
    step();
    EXPECT_TRUE(input.actionDown("Fire"));
    EXPECT_TRUE(input.actionHeld("Fire"));
    // With no new event the press edge is gone after one frame, while the hold goes on.
    step();
    EXPECT_FALSE(input.actionDown("Fire"));
    EXPECT_TRUE(input.actionHeld("Fire"));
    input.keyUp(SDLK_j);
    step();
    EXPECT_TRUE(input.actionUp("Fire"));
    EXPECT_FALSE(input.actionHeld("Fire"));
    step();
    EXPECT_FALSE(input.actionUp("Fire"));

    // Down and up between two frames: the next frame sees both, once.
    input.gamepadButtonDown(SDL_CONTROLLER_BUTTON_X);
    input.gamepadButtonUp(SDL_CONTROLLER_BUTTON_X);
    step();
    EXPECT_TRUE(input.actionDown("Fire"));
    EXPECT_TRUE(input.actionUp("Fire"));
    // Both edges are reported in the same frame, yet the action is not held, since the button is
    // already up when the frame begins.
    EXPECT_FALSE(input.actionHeld("Fire"));
    step();
    EXPECT_FALSE(input.actionDown("Fire"));
    EXPECT_FALSE(input.actionUp("Fire"));
}

// An action is held as long as at least one of its keys is down, and its release edge comes with
// the last of them. "Submit" is not defined in this test or its fixture; the service brings it
// along.
TEST_F(InputFixture, ReleasingOneOfTwoKeysOfAnActionDoesNotEndIt) {
    input.keyDown(SDLK_RETURN);
    input.keyDown(SDLK_KP_ENTER);
    step();
    input.keyUp(SDLK_KP_ENTER);
    step();
    EXPECT_TRUE(input.actionHeld("Submit"));
    EXPECT_FALSE(input.actionUp("Submit"));
}

TEST_F(InputFixture, FocusLostLetsGoOfEverything) {
    input.keyDown(SDLK_d);
    input.gamepadButtonDown(SDL_CONTROLLER_BUTTON_A);
    input.pointerButtonDown({10, 10});
    input.touchDown(77, {50, 60});
    step();
    ASSERT_EQ(input.axis("Horizontal"), 1.0f);
    // The mouse and one finger, each a pointer of its own.
    ASSERT_EQ(input.pointers().size(), 2u);
    input.focusLost();
    step();
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_TRUE(input.keyReleased(SDLK_d));
    // The gamepad button behind "Submit" was let go as well, with the normal release edge, so code
    // that waits for a release is not left hanging.
    EXPECT_TRUE(input.actionUp("Submit"));
    for (auto& p : input.pointers()) {
        EXPECT_FALSE(p.held) << "pointer " << p.id;
        EXPECT_TRUE(p.released) << "pointer " << p.id;
    }
    step();
    // A released pointer is reported for one frame with its flag and then drops out of the list.
    EXPECT_TRUE(input.pointers().empty());
    // A key down before focus was lost and up after it does not come back as a release.
    input.keyUp(SDLK_d);
    step();
    EXPECT_FALSE(input.keyReleased(SDLK_d));
}

// The system's finger ids can be any numbers. The service gives out small ones starting at 1, and
// a finger keeps its number when another one lifts.
TEST_F(InputFixture, FingersGetSmallStableIds) {
    input.touchDown(1000, {1, 1});
    input.touchDown(2000, {2, 2});
    step();
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_EQ(input.pointers()[0].id, 1);
    EXPECT_EQ(input.pointers()[1].id, 2);
    EXPECT_TRUE(input.pointers()[0].pressed && input.pointers()[0].touch);
    input.touchUp(1000, {1, 1});
    input.touchMove(2000, {5, 6});
    step();
    // Stops the test here if the pointer is missing, since the next line dereferences it.
    ASSERT_NE(input.pointer(2), nullptr);
    EXPECT_EQ(input.pointer(2)->position, (Vec2{5, 6}));
    EXPECT_TRUE(input.pointer(1)->released);
    // Pointer 1 is still listed in the frame of its release; this further frame drops it and frees
    // its id.
    step();
    input.touchDown(3000, {9, 9});  // the freed id is handed out again
    step();
    EXPECT_NE(input.pointer(1), nullptr);
    EXPECT_TRUE(input.pointer(1)->pressed);
}

TEST(InputDeviceKind, DecidedByTheFirstInputOrForced) {
    {
        Input in;
        // There is no engine in these cases, so update() is called by hand to take in the events.
        in.touchDown(1, {0, 0});
        in.update();
        EXPECT_EQ(in.deviceKind(), DeviceKind::Handheld);
    }
    {
        Input in;
        in.keyDown(SDLK_a);
        in.touchDown(1, {0, 0});  // a touch after a key does not make a desktop a handheld
        in.update();
        EXPECT_EQ(in.deviceKind(), DeviceKind::Desktop);
    }
    {
        Input in;
        // Forcing outranks the key press that follows, which would otherwise mean a desktop.
        in.forceHandheld(true);
        in.keyDown(SDLK_a);
        in.update();
        EXPECT_EQ(in.deviceKind(), DeviceKind::Handheld);
    }
}

TEST(InputEvents, SdlEventsReachTheService) {
    Input in;
    defineMoveAxes(in);
    // Both sides give a factor of 2, so the click at (100, 50) in window points becomes (200, 100)
    // in pixels.
    in.setCoordinateMapping({640, 360}, {1280, 720});  // a high-DPI window: two pixels a point
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    in.handleEvent(e);
    // SDL_Event is a union, so it is cleared between uses to keep fields of the last event from
    // being read as part of the next.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;  // made up by SDL from a touch: ignored
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    in.handleEvent(e);
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    // SDL gives finger positions as fractions of the window: 0.5 of 1280 is 640 and 0.25 of 720 is
    // 180.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    in.handleEvent(e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_UP;
    in.handleEvent(e);
    in.update();
    // One mouse pointer and one finger. A third entry would mean that the mouse event derived from
    // a touch had come through.
    ASSERT_EQ(in.pointers().size(), 2u);
    EXPECT_EQ(in.pointers()[0].position, (Vec2{200, 100}));
    EXPECT_EQ(in.pointers()[1].position, (Vec2{640, 180}));
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_EQ(in.deviceKind(), DeviceKind::Desktop);
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.handleEvent(e);
    in.update();
    // No key-up event was sent for the up key: the loss of focus alone released it.
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

TEST(InputFrameFormat, RoundTripsExactly) {
    InputFrame f;
    f.keysHeld = {SDLK_a, SDLK_RIGHT};
    f.keysTapped = {SDLK_SPACE};
    f.buttonsHeld = {0, 3};
    f.gamepadAxes[SDL_CONTROLLER_AXIS_LEFTX] = 0.123456789f;
    f.gamepadAxes[SDL_CONTROLLER_AXIS_LEFTY] = -1.0f;
    // A third has no finite decimal form, so it comes back equal only if enough digits are
    // written.
    f.mouse = {1.0f / 3.0f, 719.5f};
    f.pointers = {{0, {10.25f, 20}, true, true, false, false}, {2, {1e-7f, 3}, false, false, true, true}};
    f.handheld = true;
    InputFrame back;
    std::string why;
    ASSERT_TRUE(parseInputFrame(formatInputFrame(f), back, why)) << why;
    EXPECT_EQ(back, f);
    // The target still holds the first frame's data, so this also checks that parsing replaces old
    // contents and doesn't add to them.
    ASSERT_TRUE(parseInputFrame(formatInputFrame(InputFrame{}), back, why)) << why;
    EXPECT_EQ(back, InputFrame{});
}

// A scene that turns input into state: what a game run reports at the end.
class Driver final : public Component {
public:
    std::string log;
    Vec2 position;
    void onFrame() override {
        Input& in = engine().get<Input>();
        position += Vec2{in.axis("Horizontal"), in.axis("Vertical")} * 0.1f;
        // The frame number is part of the entry, so a replay that fires one frame early or late
        // gives a different report.
        if (in.actionDown("Fire")) log += "F" + std::to_string(engine().time().frameCount());
        // Logs the pointer's id and its x cut to a whole number: a touch at 300.5 becomes
        // "P1@300".
        for (auto& p : in.pointers())
            if (p.pressed) log += "P" + std::to_string(p.id) + "@" + std::to_string(static_cast<int>(p.position.x));
        if (in.isHandheld()) log += "h";
    }
};

// The recording run and the replay run are both built from this, so a difference in their reports
// can only come from the input they were given.
struct GameRun {
    Engine engine;
    Input input;
    Driver* driver = nullptr;
    GameRun() {
        engine.scenes().add(0, [this](Scene& s) { driver = &s.createObject("driver").addComponent<Driver>(); });
        input.install(engine);
        defineMoveAxes(input);
        input.defineAction("Fire", ActionBinding{{SDLK_j}, {}});
        engine.loadSceneNow(0);
    }
    std::string report() const {
        char buf[64];
        // Six decimals make small drifts in the summed position visible.
        std::snprintf(buf, sizeof buf, "%.6f,%.6f|", driver->position.x, driver->position.y);
        return buf + driver->log;
    }
};

// Scripted devices, frame by frame, with taps and touches between frames.
void script(Input& in, int frame) {
    // Held for frames 2 to 19, 18 frames in all, which moves the driver's x by 18 * 0.1 = 1.8.
    if (frame == 2) in.keyDown(SDLK_RIGHT);
    if (frame == 10) in.gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.7f);
    // A gamepad's full travel: SDL's axes run from -32768 to 32767.
    if (frame == 11) in.gamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768 / 32767.0f);
    if (frame == 12) in.gamepadButtonDown(SDL_CONTROLLER_BUTTON_A);
    if (frame == 13) {
        in.gamepadButtonUp(SDL_CONTROLLER_BUTTON_A);
        in.gamepadButtonDown(SDL_CONTROLLER_BUTTON_Y);
        in.gamepadButtonUp(SDL_CONTROLLER_BUTTON_Y);
    }
    // The x is a subnormal float, below the smallest normal one of about 1.18e-38. Text
    // conversions such as strtof may report such a value as out of range, yet it must survive the
    // file.
    if (frame == 14) in.pointerMove({9.9999461e-41f, 3.0f});
    if (frame == 15) {
        in.keyDown(SDLK_j);
        in.keyUp(SDLK_j);
    }
    if (frame == 20) in.keyUp(SDLK_RIGHT);
    if (frame == 25) in.touchDown(42, {300.5f, 200});
    if (frame == 27) in.touchMove(42, {310, 205});
    if (frame == 30) in.touchUp(42, {310, 205});
    if (frame == 33) in.pointerButtonDown({640, 360});
    if (frame == 34) in.pointerButtonUp({640, 360});
}

TEST(InputRecordReplay, ReplayGivesTheSameReport) {
    const std::string path = tempPath("run.txt");
    std::string recorded, error;
    std::vector<InputFrame> frames;
    {
        // The inner block ends the recording run, engine included, before the replay run is built.
        GameRun run;
        ASSERT_TRUE(run.input.startRecording(path, error)) << error;
        for (int f = 1; f <= 40; ++f) {
            // The devices act before the frame that is to see them; the frame's input is then kept
            // for comparison with the replay.
            script(run.input, f);
            run.engine.frame(kDt);
            frames.push_back(run.input.frame());
        }
        run.input.stopRecording();
        recorded = run.report();
    }
    // Checks that the tap and the touch reached the report at all. Otherwise two equally empty
    // reports would pass as a match.
    ASSERT_NE(recorded.find("F15"), std::string::npos) << recorded;
    ASSERT_NE(recorded.find("P1@300"), std::string::npos) << recorded;
    // The list counts from 0, so entry 12 is frame 13, where the button went down and up between
    // frames.
    EXPECT_TRUE(std::find(frames[12].buttonsTapped.begin(), frames[12].buttonsTapped.end(),
                          SDL_CONTROLLER_BUTTON_Y) != frames[12].buttonsTapped.end());
    {
        GameRun run;
        ASSERT_TRUE(run.input.startReplay(path, error)) << error;
        EXPECT_EQ(run.input.replayFramesLeft(), 40u);
        for (int f = 1; f <= 40; ++f) {
            // Live devices are ignored while a replay plays.
            run.input.keyDown(SDLK_LEFT);
            run.engine.frame(kDt);
            EXPECT_EQ(run.input.frame(), frames[f - 1]) << "frame " << f;
        }
        EXPECT_EQ(run.report(), recorded);
        run.engine.frame(kDt);  // past the end: nothing held
        EXPECT_EQ(run.input.axis("Horizontal"), 0.0f);
    }
    std::filesystem::remove(path);
}

TEST(InputRecordReplay, ARunOutReplayKeepsTheDeviceKindAndLetsGo) {
    // A handheld recording that ends: the frames after it hold nothing, but the machine is
    // still the one the recording was made on.
    const std::string path = tempPath("handheld.txt");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the replay opens it. Key 97 is SDLK_a, checked below.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << kInputRecordingHeader << "\n"
        << "f k=97 m=5,6 p=1:300:200:hpt h=1\n";
    Input in;
    std::string error;
    ASSERT_TRUE(in.startReplay(path, error)) << error;
    in.update();
    ASSERT_EQ(in.deviceKind(), DeviceKind::Handheld);
    for (int f = 0; f < 2; ++f) {
        in.update();
        EXPECT_EQ(in.deviceKind(), DeviceKind::Handheld) << "frame " << f;
        EXPECT_FALSE(in.keyHeld(SDLK_a));
        // The mouse stays at its last recorded position; only what was held is let go.
        EXPECT_EQ(in.mousePosition(), (Vec2{5, 6}));
    }
    std::filesystem::remove(path);
}

TEST(InputRecordReplay, MalformedFilesNameTheFileAndLine) {
    struct Case {
        std::string content;
        std::string expected;  // in the message
    };
    const std::string header = std::string(kInputRecordingHeader) + "\n";
    const Case cases[] = {
        {"", "line 1: the file is empty"},
        {"deadtown-input 9\nf m=0,0\n", "line 1: not an input recording"},
        {header + "f m=0,0\nf k=12,x m=0,0\n", "line 3: 'k' holds 'x'"},
        {header + "g m=0,0\n", "line 2: a frame line must start with 'f'"},
        {header + "f m=0\n", "line 2: mouse position"},
        {header + "f m=0,0 a=1:2.5\n", "line 2: gamepad axis"},
        {header + "f m=0,0 p=1:5:5:hq\n", "line 2: pointer flag 'q'"},
        {header + "f m=0,0 zz=1\n", "line 2: unknown field 'zz'"},
        {header + "run seed 5\nf m=0,0\n", "line 2: the run line holds 'seed', which is not name=value"},
        {header + "run seed=5 seed=6\n", "line 2: the run line gives 'seed' twice"},
        {header + "f m=0,0\nrun seed=5\n", "line 3: a frame line must start with 'f'"},
        {header + "f m=0,0\n\nf m=0,0\n", "line 4: a blank line"},
        {header + "f m=0,0 k=4294967296\n", "line 2: 'k' holds '4294967296', which is not a 32-bit"},
        // The file's bytes are quoted safely: a NUL does not cut the message, an escape
        // sequence does not reach the terminal.
        {header + "f m=0,0 k=\x1b[31m\n", "'k' holds '\\x1b[31m'"},
        {header + std::string("f m=0,0 q\0z=1 a=2\n", 18), "unknown field 'q\\x00z'"},
        {std::string(3, '\0') + "\n", "line 1: not an input recording (expected 'deadtown-input 1', found '\\x00\\x00\\x00')"},
        // No line is read whole into memory: an endless one is refused at the limit.
        {std::string(100000, '\0'), "line 1: not an input recording"},
        {header + std::string(100000, 'f'), "line 2: longer than 65536 bytes"},
    };
    const std::string path = tempPath("bad.txt");
    for (const Case& c : cases) {
        // Binary mode writes the bytes unchanged on every platform, and truncation removes the
        // previous case's content.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        Input in;
        std::string error;
        EXPECT_FALSE(in.startReplay(path, error)) << c.content;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The length of 2 makes the NUL part of the search set. Neither it nor a raw escape byte
        // may appear in the message.
        EXPECT_EQ(error.find_first_of(std::string("\x1b\0", 2)), std::string::npos) << error;
        EXPECT_LT(error.size(), 400u) << "a message quotes a little of the line, not all of it";
        // A refused file leaves the service on live input, not half way into a replay.
        EXPECT_FALSE(in.replaying());
    }
    // A device that never ends is refused as soon as its first line is too long.
    {
        Input in;
        std::string error;
        // This device delivers NUL bytes without end and never a line break, so the call returns
        // only because reading stops at a limit.
        EXPECT_FALSE(in.startReplay("/dev/zero", error));
        EXPECT_NE(error.find("/dev/zero' line 1: not an input recording"), std::string::npos) << error;
    }
    // The file is removed first, so that the same path now serves as the missing file.
    std::filesystem::remove(path);
    Input in;
    std::string error;
    EXPECT_FALSE(in.startReplay(path, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    const std::string dir = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(in.startReplay(dir, error));
    EXPECT_NE(error.find(dir + "' is a directory"), std::string::npos) << error;
    // Recording reports a path it can't open in the same way: false, and a message naming the
    // path.
    EXPECT_FALSE(in.startRecording("/nonexistent-dir/x.txt", error));
    EXPECT_NE(error.find("/nonexistent-dir/x.txt"), std::string::npos) << error;
}

}  // namespace

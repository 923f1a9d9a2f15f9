// What the platforms provide and how the window reacts to its events. The window runs on
// SDL's offscreen video driver here (the test environment sets it), so no display is needed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Physics.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/FontCache.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "support/TempPath.h"

using namespace engine;

namespace {

// Starts an engine on the headless or the window platform, runs frames and checks the services,
// the clock, the events and the saved picture. A run goes in a fixed order: register scene 0, init
// the platform, load the scene, run, shut down. init puts the services on the engine, so they are
// looked up after it and are gone again after shutdown. FrameCounter counts its own hook calls,
// which measures a run from inside the scene. Window tests put events on SDL's queue and then run
// a frame to have them handled.
class FrameCounter final : public Component {
public:
    void onFrame() override { ++frames; }
    void onOverlay() override { ++overlays; }
    int frames = 0;
    int overlays = 0;
};

TEST(HeadlessPlatformTest, RunsTheFramesAskedWithServicesAndNoPicturesUnlessAsked) {
    Engine engine;
    FrameCounter* counter = nullptr;
    // The pointer is set when the scene is built, so it may be read only after loadSceneNow.
    engine.scenes().add(0, [&](Scene& s) { counter = &s.createObject("c").addComponent<FrameCounter>(); });
    HeadlessPlatform platform;
    PlatformOptions o;
    o.frames = 12;
    o.fps = 30;
    std::string error;
    ASSERT_TRUE(platform.init(engine, o, error)) << error;
    EXPECT_NE(engine.find<Input>(), nullptr);
    EXPECT_NE(engine.find<Physics>(), nullptr);
    EXPECT_NE(engine.find<Navigation>(), nullptr);
    EXPECT_NE(engine.find<Audio>(), nullptr);
    EXPECT_NE(engine.find<ui::UiSystem>(), nullptr);
    EXPECT_NE(engine.find<FontCache>(), nullptr);
    // No screenshot path was given, so nothing needs drawing and no renderer is registered.
    EXPECT_EQ(engine.find<Renderer>(), nullptr);
    engine.loadSceneNow(0);
    EXPECT_EQ(platform.run(), 12);
    EXPECT_EQ(counter->frames, 12);
    EXPECT_EQ(counter->overlays, 12) << "the overlay hook runs with nothing drawn";
    // Engine time goes by the frame rate asked for, not by the wall clock: 12 frames at 30 a
    // second make 0.4 s, however fast the test runs.
    EXPECT_NEAR(engine.time().time(), 12.0 / 30.0, 1e-9);
    // The engine is still alive here, so the lookups below show that shutdown itself takes the
    // services away.
    platform.shutdown();
    EXPECT_EQ(engine.find<Input>(), nullptr);
    EXPECT_EQ(engine.find<ui::UiSystem>(), nullptr);
    EXPECT_EQ(engine.find<FontCache>(), nullptr);
}

// Every service a game component may look up, on both platforms (a window adds the
// renderer), and none left behind once the platform shuts down.
TEST(PlatformServicesTest, EveryServiceAComponentMayLookUpIsThereOnBothPlatformsAndLeavesWithThem) {
    // SDL reads the driver hint when a renderer is created, so both hints must be set before init.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        // A new engine for each pass, so that a service left by the headless platform cannot
        // satisfy the checks on the window.
        Engine engine;
        std::unique_ptr<Platform> platform;
        if (window)
            platform = std::make_unique<WindowPlatform>();
        else
            platform = std::make_unique<HeadlessPlatform>();
        PlatformOptions o;
        o.frames = 1;
        o.width = 320;
        o.height = 180;
        std::string error;
        ASSERT_TRUE(platform->init(engine, o, error)) << error;
        EXPECT_NE(engine.find<Input>(), nullptr);
        EXPECT_NE(engine.find<ui::UiSystem>(), nullptr);
        EXPECT_NE(engine.find<Physics>(), nullptr);
        EXPECT_NE(engine.find<Navigation>(), nullptr);
        EXPECT_NE(engine.find<Audio>(), nullptr);
        EXPECT_NE(engine.find<FontCache>(), nullptr);
        // The one service that differs: it must be present for the window and absent for the
        // headless run, so the comparison checks both ways.
        EXPECT_EQ(engine.find<Renderer>() != nullptr, window);
        platform->shutdown();
        EXPECT_EQ(engine.find<Input>(), nullptr);
        EXPECT_EQ(engine.find<ui::UiSystem>(), nullptr);
        EXPECT_EQ(engine.find<Physics>(), nullptr);
        EXPECT_EQ(engine.find<Navigation>(), nullptr);
        EXPECT_EQ(engine.find<Audio>(), nullptr);
        EXPECT_EQ(engine.find<FontCache>(), nullptr);
        EXPECT_EQ(engine.find<Renderer>(), nullptr);
    }
}

// The platform's navigation is the one agents use: an agent with a wall between it and its
// target goes round the wall instead of pressing against it.
TEST(PlatformServicesTest, AnAgentOnTheHeadlessPlatformWalksRoundAWall) {
    Engine engine;
    GameObject* agent = nullptr;
    engine.scenes().add(0, [&](Scene& s) {
        auto& wall = s.createObject("wall");
        wall.setPosition({0, 0});
        // The wall stands at the origin, across the straight line from the agent at x = -4 to the
        // target at x = 4.
        wall.addComponent<Collider>().setBox({1, 6});
        auto& target = s.createObject("target");
        target.setPosition({4, 0});
        agent = &s.createObject("agent");
        agent->setPosition({-4, 0});
        auto& rb = agent->addComponent<Rigidbody>();
        rb.setFixedRotation(true);
        agent->addComponent<Collider>().setCircle(0.3f);
        agent->addComponent<NavAgent>().setTarget(target.ref());
    });
    HeadlessPlatform platform;
    PlatformOptions o;
    o.frames = 300;
    std::string error;
    ASSERT_TRUE(platform.init(engine, o, error)) << error;
    engine.loadSceneNow(0);
    platform.run();
    // An agent held up by the wall would still be at a negative x. Asking for 2 rather than 4
    // leaves it room to stop short of the target or to be still on its way.
    EXPECT_GT(agent->position().x, 2.0f) << "stuck at " << agent->position().x << ", " << agent->position().y;
    platform.shutdown();
}

TEST(HeadlessPlatformTest, BadReplayFileFailsInitNamingIt) {
    Engine engine;
    HeadlessPlatform platform;
    PlatformOptions o;
    o.frames = 1;
    // The folder does not exist, so opening the file must fail. The failure has to come from init,
    // before any frame runs.
    o.replayPath = "/no/such/replay.txt";
    std::string error;
    EXPECT_FALSE(platform.init(engine, o, error));
    EXPECT_NE(error.find("/no/such/replay.txt"), std::string::npos) << error;
}

class WindowPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What is tested here is the window's handling of events, not a GL driver (whose
        // own allocations the leak checker would count against us).
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        engine.scenes().add(0, [](Scene&) {});
        PlatformOptions o;
        // One frame for each call of run(), which is what frame() relies on to step the window
        // loop between checks.
        o.frames = 1;
        o.title = "test window";
        o.width = 320;
        o.height = 180;
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on
        // a working platform.
        ASSERT_TRUE(platform.init(engine, o, error)) << error;
        engine.loadSceneNow(0);
    }
    // Takes a copy so that it can stamp the time. SDL_PushEvent copies the event into its queue
    // and returns 1 when it was added, 0 when a filter dropped it and a negative number on error,
    // hence the comparison with 1. The event waits there until the next frame().
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The event starts out all zero, so a key made here is not marked as a repeat and has no
    // modifiers unless mod gives some.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        e.key.windowID = 1;
        return e;
    }
    // Runs one more frame of the window loop.
    void frame() { platform.run(); }

    // Members are destroyed in reverse order, so the platform goes first, while the engine it was
    // initialised with still exists. Keep this order.
    Engine engine;
    WindowPlatform platform;
};

TEST_F(WindowPlatformTest, WindowHasItsTitleAndServicesAndEventsReachListeners) {
    EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "test window");
    ASSERT_NE(engine.find<Renderer>(), nullptr);
    EXPECT_NE(engine.find<Input>(), nullptr);
    Vec2 out = engine.get<Renderer>().outputSize();
    EXPECT_EQ(out.x, 320.0f);
    EXPECT_EQ(out.y, 180.0f);

    std::vector<Uint32> seen;
    // The id is what removes the listener later. The second key press then has to leave the list
    // at one entry.
    int id = platform.addEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) seen.push_back(e.key.keysym.sym);
    });
    push(key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    frame();
    EXPECT_EQ(seen, (std::vector<Uint32>{SDLK_a}));
    // The listener saw the same key, so listening does not take the event away from Input.
    EXPECT_TRUE(engine.get<Input>().keyHeld(SDLK_a));
    platform.removeEventListener(id);
    push(key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D));
    frame();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(WindowPlatformTest, LosingFocusLetsGoOfHeldKeysAndTheLoopGoesOn) {
    engine.get<Input>().defineAxis("Horizontal", AxisBinding{{SDLK_LEFT}, {SDLK_RIGHT}});
    push(key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT));
    frame();
    ASSERT_FLOAT_EQ(engine.get<Input>().axis("Horizontal"), -1.0f);
    // No key-up event is ever pushed, so the axis can return to 0 only because losing the focus
    // releases the keys.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    // Exactly one more frame must be counted: a window without focus neither pauses the loop nor
    // runs extra frames.
    const int64_t before = engine.time().frameCount();
    frame();
    EXPECT_EQ(engine.time().frameCount(), before + 1);
    EXPECT_FLOAT_EQ(engine.get<Input>().axis("Horizontal"), 0.0f);
    EXPECT_FALSE(engine.get<Input>().keyHeld(SDLK_LEFT));
}

TEST_F(WindowPlatformTest, FullScreenKeysAreTheWindowsOwn) {
    std::vector<Uint32> seen;
    // Both ways out are watched, this listener and Input, since a key the window keeps for itself
    // must reach neither.
    platform.addEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) seen.push_back(e.key.keysym.sym);
    });
    push(key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11));
    push(key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
    frame();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(engine.get<Input>().keyHeld(SDLK_F11));
    EXPECT_FALSE(engine.get<Input>().keyHeld(SDLK_RETURN));
    // Enter without Alt is the game's.
    push(key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    frame();
    EXPECT_TRUE(engine.get<Input>().keyHeld(SDLK_RETURN));
}

TEST_F(WindowPlatformTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The quit is handled before the frame is counted, so the result is 0 although one frame was
    // asked for.
    EXPECT_EQ(platform.run(), 0);
}

TEST(WindowScreenshotTest, WindowClosedBeforeTheFrameCountStillSavesWhatItShowed) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string path = privateTempPath("window_shot.png").string();
    // Removes a picture left by an earlier run, which could otherwise pass for this one.
    std::remove(path.c_str());
    Engine engine;
    engine.scenes().add(0, [](Scene&) {});
    WindowPlatform platform;
    PlatformOptions o;
    // An upper limit that is not reached; the run ends when the window is closed.
    o.frames = 100;
    o.width = 320;
    o.height = 180;
    o.screenshotPath = path;
    std::string error;
    ASSERT_TRUE(platform.init(engine, o, error)) << error;
    // Needs the renderer, so it comes after init. Pure green is easy to tell from an empty or
    // black picture.
    engine.get<Renderer>().setClearColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
    engine.loadSceneNow(0);
    int closeAt = 3;
    // Close the window from inside the game after a few frames.
    engine.get<Renderer>().addInterfaceDrawer([&](Renderer&) {
        // The drawer runs once a frame: 3 becomes 2, then 1, then 0, so the quit is pushed during
        // the third frame and run() returns 3. Later calls would go below zero and push nothing
        // more.
        if (--closeAt == 0) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    EXPECT_EQ(platform.run(), 3);
    EXPECT_EQ(platform.runError(), "");
    platform.shutdown();
    Bitmap png;
    ASSERT_TRUE(loadImage(path, png, error)) << error;
    EXPECT_EQ(png.width, 320);
    // The middle pixel must be the clear colour: full green in channel 1 and no red in channel 0.
    EXPECT_EQ(png.at(160, 90)[1], 255);
    EXPECT_EQ(png.at(160, 90)[0], 0);
    std::remove(path.c_str());
}

}  // namespace

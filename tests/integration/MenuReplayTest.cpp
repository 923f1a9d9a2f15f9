// The whole menu loop played from recorded input: from the main menu to mission 1 and back,
// once with the keyboard only and once with gamepad buttons only.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/PlatformServices.h"
#include "game/scenes/SceneTable.h"
#include "game/state/InputBindings.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace fs = std::filesystem;

namespace {

using engine::InputFrame;

// One step of a script: hold nothing for `frames`, or press and release a key or button.
struct Step {
    enum Kind { Wait, Key, Button } kind;
    int code;   // frames to wait, key code or gamepad button
};
Step idle(double seconds) { return {Step::Wait, static_cast<int>(seconds * 60)}; }
Step key(int code) { return {Step::Key, code}; }
Step button(int code) { return {Step::Button, code}; }

// Writes the script as a recording: a press is one frame held, then one frame released.
void writeReplay(const fs::path& path, const std::vector<Step>& steps) {
    std::ofstream out(path);
    out << engine::kInputRecordingHeader << "\n";
    const InputFrame empty;
    for (const Step& s : steps) {
        if (s.kind == Step::Wait) {
            for (int i = 0; i < s.code; ++i) out << engine::formatInputFrame(empty) << "\n";
            continue;
        }
        InputFrame down;
        if (s.kind == Step::Key) down.keysHeld = {s.code};
        else down.buttonsHeld = {s.code};
        out << engine::formatInputFrame(down) << "\n" << engine::formatInputFrame(empty) << "\n";
    }
}

class MenuReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        path = fs::temp_directory_path() / ("dt-menus-" + std::to_string(getpid()) + ".rec");
    }
    void TearDown() override {
        fs::remove(path);
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }
    // Plays the script from the main menu; the scenes it went through, in order.
    std::vector<int> play(const std::vector<Step>& steps) {
        writeReplay(path, steps);
        engine::Engine engine;
        engine::PlatformServices services;
        EXPECT_EQ(startGameServices(engine, services), "");
        engine.random().setSeed(11);
        std::string error;
        EXPECT_TRUE(services.input()->startReplay(path.string(), error)) << error;
        engine.loadSceneNow(SceneIndex::MainMenu);
        std::vector<int> visited{engine.scene().index()};
        while (services.input()->replayFramesLeft() > 0) {
            engine.frame(1.0 / 60.0);
            if (engine.scene().index() != visited.back()) visited.push_back(engine.scene().index());
        }
        for (int i = 0; i < 90; ++i) engine.frame(1.0 / 60.0);  // the last wait runs out
        if (engine.scene().index() != visited.back()) visited.push_back(engine.scene().index());
        return visited;
    }
    fs::path path;
};

const std::vector<int> kThereAndBack = {SceneIndex::MainMenu, SceneIndex::MissionSelection, SceneIndex::Shop,
                                        SceneIndex::Mission1, SceneIndex::MissionSelection, SceneIndex::MainMenu};

TEST_F(MenuReplayTest, TheKeyboardAloneGoesFromTheMainMenuToMissionOneAndBack) {
    const std::vector<Step> steps = {
        idle(0.5), key(SDLK_DOWN), key(SDLK_RETURN),     // focus PLAY, press it
        idle(0.8), key(SDLK_RETURN),                      // mission 1 has the focus
        idle(0.8), key(SDLK_RETURN),                      // START MISSION has the focus
        idle(1.5), key(SDLK_RETURN),                      // the quest dialog's OK
        idle(1.5), key(SDLK_ESCAPE),                      // pause
        idle(0.5), key(SDLK_DOWN), key(SDLK_DOWN), key(SDLK_RETURN),  // LEAVE MISSION
        idle(0.3), key(SDLK_LEFT), key(SDLK_RETURN),      // from STAY to LEAVE
        idle(0.8), key(SDLK_ESCAPE),                      // back to the main menu
    };
    EXPECT_EQ(play(steps), kThereAndBack);
}

TEST_F(MenuReplayTest, TheGamepadAloneGoesFromTheMainMenuToMissionOneAndBack) {
    const std::vector<Step> steps = {
        idle(0.5), button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), button(SDL_CONTROLLER_BUTTON_A),
        idle(0.8), button(SDL_CONTROLLER_BUTTON_A),
        idle(0.8), button(SDL_CONTROLLER_BUTTON_A),
        idle(1.5), button(SDL_CONTROLLER_BUTTON_A),
        idle(1.5), button(SDL_CONTROLLER_BUTTON_START),
        idle(0.5), button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
        button(SDL_CONTROLLER_BUTTON_A),
        idle(0.3), button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), button(SDL_CONTROLLER_BUTTON_A),
        idle(0.8), button(SDL_CONTROLLER_BUTTON_B),
    };
    EXPECT_EQ(play(steps), kThereAndBack);
}

}  // namespace

// The minimap: on by default on a desktop and off on a phone, toggled by M, the pad's Back or
// its on-screen button, the choice kept in the store across runs; its walls come from the
// map, and it shows only the zombies the survivor has seen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/hud/Minimap.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"
#include "support/TempPath.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// One run of the game on a store in `dir`.
struct GameRun {
    engine::Engine engine;
    engine::PlatformServices services;

    GameRun(const std::filesystem::path& dir, bool handheld) {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        EXPECT_EQ(startGameServices(engine, services), "");
        engine.setPrefs(engine::openPrefStore(dir.string()).store);
        services.input()->forceHandheld(handheld);
        engine.loadSceneNow(3);
        frames(2);
    }
    ~GameRun() {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    Minimap& minimap() { return *engine.scene().find("Minimap")->getComponent<Minimap>(); }
    bool pictureShows() {
        GameObject* v = engine.scene().find("Minimap")->findChild("MinimapView");
        return v && v->activeInHierarchy();
    }
    void pressM() {
        services.input()->keyDown(SDLK_m);
        frames(1);
        services.input()->keyUp(SDLK_m);
        frames(1);
    }
};

class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    const std::filesystem::path dir = privateTempPath("minimap");
};

TEST_F(MinimapTest, OnOnADesktopMTogglesItAndTheChoiceOutlivesTheRun) {
    {
        GameRun run(dir, false);
        EXPECT_TRUE(run.minimap().shown());
        EXPECT_TRUE(run.pictureShows());
        EXPECT_FALSE(run.engine.scene().find("btnMap")) << "a desktop has no button for it";
        run.pressM();
        EXPECT_FALSE(run.minimap().shown());
        EXPECT_FALSE(run.pictureShows());
        EXPECT_EQ(run.engine.prefs().getInt(Minimap::kPrefKey, -1), 0);
        // The game's own keys are upper case words; the minimap's cannot be one of them.
        for (const auto& [key, value] : KEY::fields()) EXPECT_NE(key, Minimap::kPrefKey);
        // A mission loaded again keeps it hidden.
        run.engine.loadSceneNow(6);
        run.frames(2);
        EXPECT_FALSE(run.minimap().shown());
    }
    {
        GameRun again(dir, false);
        EXPECT_FALSE(again.minimap().shown()) << "the next run remembers";
        // The pad's Back shows it again.
        again.services.input()->gamepadButtonDown(SDL_CONTROLLER_BUTTON_BACK);
        again.frames(1);
        again.services.input()->gamepadButtonUp(SDL_CONTROLLER_BUTTON_BACK);
        again.frames(1);
        EXPECT_TRUE(again.minimap().shown());
    }
    GameRun third(dir, true);
    EXPECT_TRUE(third.minimap().shown()) << "a choice made outlives the device's default";
}

TEST_F(MinimapTest, OffOnAPhoneWhoseButtonShowsIt) {
    GameRun run(dir, true);
    EXPECT_FALSE(run.minimap().shown());
    EXPECT_FALSE(run.pictureShows());
    GameObject* button = run.engine.scene().find("btnMap");
    ASSERT_TRUE(button);
    button->getComponent<engine::ui::Button>()->onClick.invoke();
    run.frames(1);
    EXPECT_TRUE(run.minimap().shown());
    EXPECT_TRUE(run.pictureShows());
    EXPECT_EQ(run.engine.prefs().getInt(Minimap::kPrefKey, -1), 1);
}

TEST_F(MinimapTest, ItsWallsAreTheMapsAndItShowsOnlyTheZombiesSeen) {
    GameRun run(dir, false);
    Minimap& m = run.minimap();
    ASSERT_TRUE(m.walls());
    // Mission 1 is 40 x 30 tiles, walled all round: a corner is wall, the start is floor.
    EXPECT_EQ(m.mapSize().x, 40.0f);
    EXPECT_EQ(m.mapSize().y, 30.0f);
    const engine::Bitmap& b = m.walls()->image();
    ASSERT_EQ(b.width, 40 * Minimap::kCellPixels);
    GameObject* survivor = run.engine.scene().findWithTag("Player");
    const Vec2 start = survivor->position();
    const int sx = static_cast<int>(start.x) * Minimap::kCellPixels, sy = static_cast<int>(-start.y) * Minimap::kCellPixels;
    EXPECT_GT(b.at(0, 0)[0], 150) << "wall";
    EXPECT_LT(b.at(sx, sy)[0], 80) << "floor";
    const engine::TexturePtr made = m.walls();
    run.frames(30);
    EXPECT_EQ(m.walls(), made) << "made once, not every frame";

    // A zombie far off is not on the map until the survivor has had it in view.
    GameObject* far = nullptr;
    for (GameObject* z : run.engine.scene().findAllWithTag("enemy"))
        if (!far || Vec2::distance(z->position(), start) > Vec2::distance(far->position(), start)) far = z;
    ASSERT_TRUE(far);
    auto seen = [&] {
        for (const auto& r : m.seen())
            if (r.get() == far) return true;
        return false;
    };
    EXPECT_FALSE(seen());
    survivor->getComponent<engine::Rigidbody>()->setPosition(far->position() + Vec2{2.0f, 0.0f});
    run.frames(3);
    EXPECT_TRUE(seen());
    survivor->getComponent<engine::Rigidbody>()->setPosition(start);
    run.frames(3);
    EXPECT_TRUE(seen()) << "once seen, it stays on the map";
}

}  // namespace

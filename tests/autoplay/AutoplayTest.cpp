// The autoplayer in the arena: what it sees, how it aims, and that it shoots what it aims at.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/AutoplayDriver.h"
#include "autoplay/SceneView.h"
#include "engine/tiled/TiledMap.h"
#include "game/endless/EndlessController.h"
#include "game/endless/EndlessRun.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MissionScaffold.h"
#include "game/state/InputBindings.h"
#include "game/state/KEY.h"
#include "game/state/SceneIndex.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace {

using namespace engine;
using autoplay::AutoPlayer;

class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        ASSERT_EQ(startGameServices(engine, services), "");
        engine.random().setSeed(3);
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }

    // The arena's yard as a mission scene, its walls and low barriers from the shipped map,
    // with zombies of the given health at the given places instead of the map's own fight.
    void arena(std::vector<std::pair<Vec2, int>> zombies) {
        std::vector<std::string> errors;
        auto map = LevelLoader::read(std::string(DEADTOWN_ASSET_DIR) + "/levels/arena.tmj", errors);
        ASSERT_TRUE(map) << (errors.empty() ? "" : errors.front());
        for (TiledLayer& layer : map->layers)
            std::erase_if(layer.objects, [](const TiledObject& o) { return o.type != "player_start"; });
        engine.scenes().add(3, [zombies, yard = *map](Scene& s) {
            MissionScaffold::build(s);
            std::vector<std::string> e;
            ASSERT_TRUE(LevelLoader::build(s, yard, e)) << (e.empty() ? "" : e.front());
            for (auto [at, health] : zombies) s.instantiate(*templates::zombie(health), at);
        });
        engine.loadSceneNow(3);
    }
    // Frames until no dummy is left, at most `limit` seconds of play.
    double clearTime(double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            engine.frame(1.0 / 60.0);
            if (engine.scene().findAllWithTag("enemy").empty()) return engine.time().time();
        }
        return -1.0;
    }

    Engine engine;
    PlatformServices services;
};

TEST(AutoplayAim, TheStickTurnsTheSurvivorTowardAnyAngleWhileHardlyMovingIt) {
    for (float deg : {0.0f, 0.3f, 30.0f, 45.0f, 89.9f, 90.0f, 135.0f, 180.0f, 200.0f, 271.0f, 359.5f}) {
        Vec2 s = AutoPlayer::aimStick(deg);
        // Both values must pass 0.01 or the survivor does not turn.
        EXPECT_GT(std::fabs(s.x), 0.01f) << deg;
        EXPECT_GT(std::fabs(s.y), 0.01f) << deg;
        EXPECT_LE(std::hypot(s.x, s.y), 0.75f) << deg;
        float got = std::atan2(s.y, s.x) * 57.29578f;
        EXPECT_LT(std::fabs(AutoPlayer::angleDelta(got, deg)), 1.5f) << deg;
    }
    EXPECT_FLOAT_EQ(AutoPlayer::angleDelta(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(AutoPlayer::angleDelta(10.0f, 350.0f), -20.0f);
}

TEST_F(Autoplay, TheViewShowsTheWorldAndTheButtonsButNotTheInterfaceAsWorld) {
    arena({{{18.5f, -6.5f}, 3}});
    engine.frame(1.0 / 60.0);
    autoplay::SceneView v = autoplay::capture(engine);
    EXPECT_EQ(v.scene, 3);
    ASSERT_NE(v.withTag("Player"), nullptr);
    ASSERT_EQ(v.allWithTag("enemy").size(), 1u);
    EXPECT_FLOAT_EQ(v.allWithTag("enemy")[0]->position.x, 18.5f);
    EXPECT_EQ(v.named("btnFire"), nullptr);  // an interface object, not a world one
    const autoplay::ButtonView* fire = v.button("btnFire");
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->reachable);
    EXPECT_GT(fire->screen.x, v.screenSize.x / 2);  // bottom right
    EXPECT_TRUE(v.showsText("(∞)"));                // the pistol's ammunition label
}

TEST_F(Autoplay, TheBotClearsTheArenaOfZombiesOfEveryKindWithKeysOrOnScreenControls) {
    for (bool handheld : {false, true}) {
        SCOPED_TRACE(handheld ? "handheld" : "desktop");
        KEY::resetToStartValuesForTests();
        services.input()->forceHandheld(handheld);
        arena({{{18.5f, -6.5f}, 3}, {{8.5f, -14.5f}, 2}, {{25.5f, -4.5f}, 4}, {{5.5f, -3.5f}, 3}, {{24.5f, -16.5f}, 2},
               {{13.5f, -13.5f}, 3}, {{27.5f, -10.5f}, 4}, {{3.5f, -17.5f}, 3}});
        autoplay::AutoplayDriver bot(engine, {}, 7);
        double t = clearTime(120.0);
        EXPECT_EQ(KEY::enemyKilledInCurrentMission, 8);
        EXPECT_GT(t, 0.0) << engine.scene().findAllWithTag("enemy").size() << " targets left; the bot was: "
                          << bot.bot().intent();
    }
}

// The endless night in the arena, from its own scene: the bot fights wave after wave, and
// the first death ends its one run with the results up.
TEST_F(Autoplay, TheBotPlaysTheEndlessNightUntilItsSurvivorFalls) {
    EndlessRun::chosen = true;
    EndlessRun::mapPath = std::string(DEADTOWN_ASSET_DIR) + "/levels/arena.tmj";
    autoplay::AutoplayDriver bot(engine, {.loops = 1, .endless = true}, 4);
    engine.loadSceneNow(SceneIndex::EndlessNight);
    auto* night = engine.scene().find("EndlessController")->getComponent<EndlessController>();
    ASSERT_TRUE(night);
    for (int i = 0; i < 60 * 60 * 10 && !bot.done(); ++i) engine.frame(1.0 / 60.0);
    EXPECT_TRUE(bot.done()) << bot.bot().intent();
    EXPECT_EQ(bot.bot().endlessRuns(), 1);
    EXPECT_TRUE(night->over());
    EXPECT_GE(night->wavesCompleted(), 1) << "it survives the first wave at least";
    EXPECT_GT(KEY::enemyKilledInCurrentMission, EndlessWave::of(1).zombies);
    EndlessRun::chosen = false;
    EndlessRun::mapPath.clear();
}

}  // namespace

// The objective label, the finish zone's entry and stay tests, the stars and what is stored.
#include "MissionFixture.h"

#include <map>

#include "game/missions/FinishPlaceScript.h"
#include "game/state/CustomMap.h"

using namespace missiontest;

namespace {

// The tests here work in two ways. Some build a mission and play it by writing KEY's counters and
// moving the survivor; others skip the scene, set KEY by hand and call storeCompletion() on a
// store in memory.
class MissionProgress : public MissionFixture {
protected:
    // Mission `mission` with a kill target of 20: the safe zone and the finish zone share
    // tiles (10, 4) to (13, 7); the survivor starts at (2, 2), far from them.
    void buildMission(int mission = 1, int target = 20) {
        json safe = rect("safe_zone", 10, 4, 4, 4);
        // The safe zone has to exist first, because the controller refers to it by its id.
        json controller = point("mission_controller", 1, 1,
                                json::array({prop("quest", "int", target), prop("safeZone", "object", safe["id"])}));
        json finish = rect("finish_zone", 10, 4, 4, 4, json::array({prop("killZombies", "int", target)}));
        std::vector<json> objects = {safe, controller, finish};
        // Fills columns 3 to 12 of row 9, then of row 10: zombie 0 stands at (3, 9), zombie 13 at
        // (6, 10). Twenty fill both rows once, all below the zone; more would stack on the same
        // tiles.
        for (int i = 0; i < target; ++i) objects.push_back(point("zombie", 3 + i % 10, 9 + i / 10 % 2,
                                                                 json::array({prop("activeRange", "float", 0.5)})));
        build(objects, mission);
        KEY::isAllEnemyActive = false;  // the placed zombies stand still
        // Null while the zone is hidden, since find() passes over inactive objects; the tests use
        // that as the sign of it being hidden.
        safeZone = engine.scene().find("SafeZone");
    }
    GameObject* safeZone = nullptr;
};

TEST_F(MissionProgress, LabelCountsDownInMissionOneAndShowsTheSafeZoneAtTheTarget) {
    buildMission(1);
    // build() has already run one frame, yet the label still holds its first text; two more frames
    // are enough for the countdown to take over.
    EXPECT_EQ(questLabel(), "Find and kill 20 zombies in this town") << "before the first physics step";
    frame(2);
    EXPECT_EQ(questLabel(), "Kill 20 zombies");
    EXPECT_FALSE(safeZone) << "hidden before the target";
    // The counter is written directly, no zombie dies: 20 - 5 leaves 15.
    KEY::enemyKilledInCurrentMission = 5;
    frame(2);
    EXPECT_EQ(questLabel(), "Kill 15 zombies");
    KEY::enemyKilledInCurrentMission = 20;
    frame(2);
    EXPECT_EQ(questLabel(), "Go to safe zone");
    EXPECT_TRUE(engine.scene().find("SafeZone"));
}

TEST_F(MissionProgress, OtherMissionsKeepTheFirstTextAndTheSafeZoneHidden) {
    for (int mission : {2, 3, 4}) {
        SCOPED_TRACE(mission);
        buildMission(mission);
        // Past the target on purpose, so that a lack of kills cannot be what keeps the zone
        // hidden.
        KEY::enemyKilledInCurrentMission = 25;
        frame(3);
        EXPECT_EQ(questLabel(), "Find and kill 20 zombies in this town");
        EXPECT_FALSE(engine.scene().find("SafeZone"));
    }
}

TEST_F(MissionProgress, TheFinishZoneStatesItsTargetOneSecondIn) {
    buildMission(1);
    // The two waits bracket the first second: 48 frames in, the dialog is still closed; 18 frames
    // later it is open.
    seconds(0.8);
    EXPECT_FALSE(dialogOpen());
    seconds(0.3);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialogText(), "You need kill 20 zombies and go to eage zone");
}

TEST_F(MissionProgress, OneKillShortInTheZoneShowsTheReminderAndSavesNothing) {
    buildMission(1);
    // The zone's opening message must come and be closed first, or the dialog found open below
    // could be that one.
    seconds(1.1);
    pressOK();
    KEY::enemyKilledInCurrentMission = 19;
    // Inside the zone, which spans 10 to 14 across and 4 to 8 down.
    moveTo(12, 6);
    frame(3);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialogText(), "You need kill 20 zombies and go to eage zone");
    EXPECT_FALSE(KEY::isMissionComplete);
    // Checks that the key is absent, which a stored zero would not satisfy.
    EXPECT_FALSE(engine.prefs().hasKey(KEY::STAR_MISSION_1));
    EXPECT_FALSE(engine.prefs().hasKey(KEY::UNLOCK_MISSION_2));
}

TEST_F(MissionProgress, StandingInTheZoneWhenTheLastKillLandsCompletesWithoutLeaving) {
    buildMission(1);
    seconds(1.1);
    pressOK();
    KEY::enemyKilledInCurrentMission = 19;
    moveTo(12, 6);
    frame(3);
    pressOK();
    EXPECT_FALSE(KEY::isMissionComplete);
    // The survivor has not moved since it entered with 19 kills, so no new entry takes place; the
    // zone has to notice the count while it is being stood in.
    KEY::enemyKilledInCurrentMission = 20;
    frame(2);
    EXPECT_TRUE(KEY::isMissionComplete);
    EXPECT_EQ(engine.prefs().getInt(KEY::STAR_MISSION_1), KEY::star);
    EXPECT_EQ(engine.prefs().getInt(KEY::UNLOCK_MISSION_2), 1);
    // 36 frames, just past the half second before the results scene is loaded.
    seconds(0.6);
    EXPECT_EQ(loadedScene(), 8) << "the results half a second later";
}

TEST_F(MissionProgress, OnlyALivingSurvivorFinishes) {
    buildMission(1);
    seconds(1.1);
    pressOK();
    // With the target already met, the one thing left to decide the outcome is who is in the zone.
    KEY::enemyKilledInCurrentMission = 20;
    // A zombie pushed into the zone, and a dead survivor lying in it, finish nothing.
    GameObject* zombie = engine.scene().findWithTag("enemy");
    ASSERT_TRUE(zombie);
    zombie->getComponent<Rigidbody>()->setPosition({11.5f, -5.5f});
    frame(3);
    EXPECT_FALSE(KEY::isMissionComplete) << "a zombie in the zone";
    // Health is written directly instead of calling hurt(), so the test can give it back the same
    // way.
    KEY::hp = 0;
    moveTo(12, 6);
    frame(3);
    EXPECT_FALSE(KEY::isMissionComplete) << "a dead survivor in the zone";
    // Reborn where it fell: the next step completes.
    KEY::hp = KEY::max_hp;
    frame(2);
    EXPECT_TRUE(KEY::isMissionComplete);
}

TEST_F(MissionProgress, StarsFollowKillsHealthAndHits) {
    struct Case {
        int kills, hp, hurt, stars;
    };
    // With a target of 20 and a maximum health of 3.
    const Case cases[] = {{20, 3, 2, 4}, {25, 3, 2, 5}, {20, 2, 3, 2}, {21, 2, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kills << " kills, hp " << c.hp << ", hurt " << c.hurt);
        MemoryPrefStore prefs;
        KEY::currentMission = 1;
        KEY::max_hp = 3;
        KEY::enemyKilledInCurrentMission = c.kills;
        KEY::hp = c.hp;
        KEY::hurtCount = c.hurt;
        FinishPlaceScript::storeCompletion(prefs, 20);
        EXPECT_EQ(KEY::star, c.stars);
        EXPECT_EQ(prefs.getInt(KEY::STAR_MISSION_1), c.stars);
    }
}

TEST_F(MissionProgress, EachMissionWritesItsStarAndTheNextUnlockOnly) {
    struct Case {
        int mission;
        std::vector<std::string> keys;
    };
    const Case cases[] = {{1, {KEY::STAR_MISSION_1, KEY::UNLOCK_MISSION_2}},
                          {2, {KEY::STAR_MISSION_2, KEY::UNLOCK_MISSION_3}},
                          {3, {KEY::STAR_MISSION_3, KEY::UNLOCK_MISSION_4}},
                          {4, {KEY::STAR_MISSION_4}},
                          {7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        MemoryPrefStore prefs;
        KEY::currentMission = c.mission;
        KEY::enemyKilledInCurrentMission = 20;
        FinishPlaceScript::storeCompletion(prefs, 20);
        std::vector<std::string> written;
        for (auto& [k, v] : prefs.all()) written.push_back(k);
        std::vector<std::string> expected = c.keys;
        // The store lists its keys in sorted order, so the expected ones are sorted to match.
        // Comparing whole lists also catches a key that should not have been written.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(written, expected);
    }
}

TEST_F(MissionProgress, AReplayWithFewerStarsOverwritesTheStarAndKeepsTheUnlock) {
    MemoryPrefStore prefs;
    KEY::currentMission = 1;
    KEY::max_hp = 3;
    KEY::hp = 3;
    KEY::enemyKilledInCurrentMission = 30;
    FinishPlaceScript::storeCompletion(prefs, 20);
    ASSERT_EQ(prefs.getInt(KEY::STAR_MISSION_1), 5);
    // The second run earns 2 stars and replaces the 5, unlike a map of the player's own, where the
    // best is kept.
    KEY::hp = 1;
    KEY::hurtCount = 5;
    KEY::enemyKilledInCurrentMission = 20;
    FinishPlaceScript::storeCompletion(prefs, 20);
    EXPECT_EQ(prefs.getInt(KEY::STAR_MISSION_1), 2);
    EXPECT_EQ(prefs.getInt(KEY::UNLOCK_MISSION_2), 1);
}

TEST_F(MissionProgress, AMapOfThePlayersOwnKeepsItsBestStarsUnderItsOwnKeyAndNothingElse) {
    MemoryPrefStore prefs;
    // The key comes from the file name alone, with its space written as %20; neither the folder
    // nor the title appears in it.
    CustomMap::choose("/home/me/maps/my town.tmj", "My town");
    KEY::currentMission = 0;
    KEY::max_hp = 3;
    struct Case {
        int kills, hp, best;
    };
    // Stars of 4, then 2, then 5: the best so far is kept.
    for (const Case& c : {Case{20, 3, 4}, Case{20, 1, 4}, Case{25, 3, 5}}) {
        KEY::enemyKilledInCurrentMission = c.kills;
        KEY::hp = c.hp;
        FinishPlaceScript::storeCompletion(prefs, 20);
        const std::map<std::string, int32_t> expected = {{"map:my%20town.tmj", c.best}};
        EXPECT_EQ(prefs.all(), expected);
    }
    // The chosen map is held outside the fixture and TearDown() makes no call to clear it, so it
    // would carry over into later tests.
    CustomMap::clear();
}

TEST_F(MissionProgress, LoadingResetsTheMissionCountersAndTheCompleteFlag) {
    // build() itself writes none of these three, so the values checked below show that loading
    // cleared them.
    KEY::enemyKilledInCurrentMission = 9;
    KEY::coinEarnInCurrentMisson = 4;
    KEY::isMissionComplete = true;
    buildMission(1);
    EXPECT_EQ(KEY::enemyKilledInCurrentMission, 0);
    EXPECT_EQ(KEY::coinEarnInCurrentMisson, 0);
    EXPECT_FALSE(KEY::isMissionComplete);
}

}  // namespace

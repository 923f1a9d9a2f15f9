// The last mission's ending: seventy kills bring out the boss, and its death stores the stars
// and loads the results.
#include "MissionFixture.h"

#include "engine/render/Animator.h"
#include "game/enemies/BossController.h"
#include "game/missions/FinishMisson4.h"

using namespace missiontest;

namespace {

class BossFinale : public MissionFixture {
protected:
    // Mission 4 in the yard: the boss at tile (12, 8), linked from the mission controller (no
    // zombies are placed: the kills are set by hand, and the stage test asks 70 whatever "quest" says);
    // the survivor at (2, 2), out of its reach.
    void buildMission4() {
        json boss = point("boss", 12, 8);
        json controller = point("mission_controller", 1, 1,
                                json::array({prop("quest", "int", 0), prop("boss", "object", boss["id"])}));
        build({boss, controller}, 4);
        finale = engine.scene().find("MissionController")->getComponent<FinishMisson4>();
        ASSERT_TRUE(finale);
        bossObject = finale->boss.get();
        ASSERT_TRUE(bossObject);
    }
    // Past the opening message, with the dialog closed again.
    void pastOpening() {
        seconds(1.1);
        ASSERT_TRUE(dialogOpen());
        EXPECT_EQ(dialogText(), "Kill 70 zombies in this zone.");
        pressOK();
    }
    bool bossOut() { return bossObject->activeSelf(); }
    BossController& bossController() { return *bossObject->getComponent<BossController>(); }
    void physicsStep() { frame(2); }  // a 60 Hz frame may hold no 50 Hz step; two always hold one

    FinishMisson4* finale = nullptr;
    GameObject* bossObject = nullptr;
};

TEST_F(BossFinale, TheSeventiethKillBringsOutTheBossWithItsMessageOnce) {
    buildMission4();
    pastOpening();
    KEY::enemyKilledInCurrentMission = 69;
    physicsStep();
    EXPECT_FALSE(bossOut()) << "one kill short";
    EXPECT_FALSE(dialogOpen());
    KEY::enemyKilledInCurrentMission = 70;
    physicsStep();
    EXPECT_TRUE(bossOut());
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialogText(), "Kill the zombie boss to complete the mission.");
    pressOK();
    KEY::enemyKilledInCurrentMission = 72;
    physicsStep();
    EXPECT_FALSE(dialogOpen()) << "the boss stage begins once";
}

TEST_F(BossFinale, TheBossMessageIsLostWhileTheOpeningDialogIsStillOpen) {
    buildMission4();
    seconds(1.1);
    ASSERT_TRUE(dialogOpen());
    KEY::enemyKilledInCurrentMission = 70;
    physicsStep();
    EXPECT_TRUE(bossOut());
    EXPECT_EQ(dialogText(), "Kill 70 zombies in this zone.");
    pressOK();
    physicsStep();
    EXPECT_FALSE(dialogOpen()) << "the message is not shown later either";
}

// The boss's own kill is counted after the stars: exactly 70 zombies earn no extra star, and
// the results see the boss in the kills. Extra hits in the fatal frame complete nothing more
// (a second completion would see 71 kills and give one more star).
TEST_F(BossFinale, TheBossDeathStoresTheStarsOfMissionFourOnlyAndCountsItsKill) {
    struct Case {
        int kills;
        bool fullHealth;
        int hurtCount;
        int extraHits;
        int stars;
    } cases[] = {
        {70, true, 2, 0, 4},
        {70, true, 2, 3, 4},
        {71, true, 0, 0, 5},
        {75, false, 3, 1, 3},
        {70, false, 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kills << " kills, full " << c.fullHealth << ", hurt " << c.hurtCount
                                        << ", extra hits " << c.extraHits);
        KEY::resetToStartValuesForTests();
        buildMission4();
        pastOpening();
        KEY::enemyKilledInCurrentMission = c.kills;
        physicsStep();
        pressOK();
        ASSERT_TRUE(bossOut());
        EXPECT_EQ(bossController().health, bossController().max_health) << "at full health";
        KEY::hp = c.fullHealth ? KEY::max_hp : KEY::max_hp - 1;
        KEY::hurtCount = c.hurtCount;
        Damageable& target = bossController();
        target.hurt(bossController().max_health);
        for (int i = 0; i < c.extraHits; ++i) target.hurt(1);
        EXPECT_TRUE(KEY::isMissionComplete);
        EXPECT_EQ(KEY::star, c.stars);
        EXPECT_EQ(KEY::enemyKilledInCurrentMission, c.kills + 1);
        EXPECT_EQ(engine.prefs().getInt(KEY::STAR_MISSION_4, 0), c.stars);
        std::vector<std::string> progress;
        for (const auto& [key, value] : engine.prefs().all())
            if (key.rfind("STAR_", 0) == 0 || key.rfind("UNLOCK_", 0) == 0) progress.push_back(key);
        EXPECT_EQ(progress, std::vector<std::string>{KEY::STAR_MISSION_4});
        seconds(0.6);
        EXPECT_EQ(loadedScene(), 8);
        EXPECT_EQ(KEY::enemyKilledInCurrentMission, c.kills + 1) << "the results count the boss";
    }
}

TEST_F(BossFinale, TheResultsLoadHalfASecondAfterTheDeathWithOrWithoutTheFade) {
    for (bool withFade : {true, false}) {
        SCOPED_TRACE(withFade ? "fade" : "no fade");
        buildMission4();
        engine::Animator* fade = finale->animator.get();
        ASSERT_TRUE(fade) << "the scaffold's fade overlay is found";
        if (!withFade) finale->animator = {};
        pastOpening();
        KEY::enemyKilledInCurrentMission = 70;
        physicsStep();
        pressOK();
        static_cast<Damageable&>(bossController()).hurt(1000);
        EXPECT_EQ(fade->isTriggerSet("FadeIn"), withFade);
        seconds(0.45);
        EXPECT_EQ(loadedScene(), 3);
        seconds(0.1);
        EXPECT_EQ(loadedScene(), 8);
    }
}

// An earlier win leaves the flag set, and while it is set the survivor cannot be hurt.
TEST_F(BossFinale, LoadingClearsTheCompleteFlagAnEarlierWinLeft) {
    KEY::isMissionComplete = true;
    buildMission4();
    EXPECT_FALSE(KEY::isMissionComplete);
}

TEST_F(BossFinale, LeavingForMissionSelectionRunsAtFullSpeedWithTheSoundOn) {
    engine.scenes().add(1, [](Scene& s) { s.createObject("Missions"); });
    buildMission4();
    engine.time().setTimeScale(0.0f);
    engine.get<Audio>().setPaused(true);
    KEY::isAllEnemyActive = false;
    finale->missionComplete();
    frame();
    EXPECT_EQ(loadedScene(), 1);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(soundPaused());
    EXPECT_TRUE(KEY::isAllEnemyActive);
}

}  // namespace

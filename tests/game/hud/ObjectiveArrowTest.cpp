// The arrow to the goal, on the shipped missions: it follows the goals the maps carry, in
// their order, and stands off while the kills are not yet made.
#include <gtest/gtest.h>

#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "game/enemies/ZombieController.h"
#include "game/hud/BossBanner.h"
#include "game/hud/ObjectiveArrow.h"
#include "game/missions/Gate.h"
#include "game/missions/MissionGoals.h"
#include "game/missions/QuestDialog.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Plays the shipped missions with the whole game running. A test calls play to get past the
// opening dialog, moves the survivor or sets the kill count, and asks pointedAt for the arrow's
// target by name. KEY and ModalDialogs are static, so they are reset on both sides of each test.
class ObjectiveArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        ASSERT_EQ(startGameServices(engine, services), "");
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }

    // Mission `n`'s scene, past its opening dialog.
    void play(int mission) {
        // Mission 1 is scene 3 and mission 4 is scene 6.
        engine.loadSceneNow(2 + mission);
        // The opening dialog comes up after 1 s; closing any earlier would find nothing to close.
        seconds(1.2);
        closeDialog();
        // Looked up after each load, because the arrow belongs to the scene just made.
        arrow = findArrow();
        ASSERT_TRUE(arrow);
    }
    ObjectiveArrow* findArrow() {
        GameObject* g = engine.scene().find("Guides");
        return g ? g->getComponent<ObjectiveArrow>() : nullptr;
    }
    void seconds(double s) {
        // Whole frames only, a fraction is cut off: 0.2 s is 12 frames.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.frame(1.0 / 60.0);
    }
    void closeDialog() {
        GameObject* d = engine.scene().find("questDialog");
        // Does nothing when no dialog is up, so callers need not know whether one came. The wait
        // after it runs either way.
        if (d && d->activeSelf()) d->getComponent<QuestDialog>()->OK();
        seconds(1.1);
    }
    GameObject& survivor() { return *engine.scene().findWithTag("Player"); }
    // Carries the survivor to `at` and lets the scene see it.
    void carryTo(Vec2 at) {
        // Moves the body, not just the picture, so triggers at the new place notice the survivor
        // during the frames that follow.
        survivor().getComponent<engine::Rigidbody>()->setPosition(at);
        seconds(0.2);
    }
    // The name of what the arrow points at, "" for nothing.
    std::string pointedAt() {
        // One frame lets the arrow take in a kill count or position changed just before the call.
        engine.frame(1.0 / 60.0);
        if (!arrow->showing()) return "";
        GameObject* o = arrow->pointedAt().get();
        // Any zombie reads as "zombie" whatever its object is called. A question mark means the
        // arrow shows but its target no longer exists.
        return o ? (o->getComponent<ZombieController>() ? "zombie" : o->name()) : "?";
    }
    GameObject& named(const char* name) {
        GameObject* o = engine.scene().find(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }

    engine::Engine engine;
    engine::PlatformServices services;
    // Good only for the scene that play loaded last.
    ObjectiveArrow* arrow = nullptr;
};

// Walks the goals in order: key, gate, exit. The exit waits for the kills even when the gate is
// already open.
TEST_F(ObjectiveArrowTest, MissionTwoPointsToTheKeyThenTheGateThenTheWayOutOnceTheKillsAreMade) {
    play(2);
    EXPECT_EQ(pointedAt(), "key");
    EXPECT_TRUE(arrow->atEdge()) << "the key lies out of sight at the start";
    carryTo(named("key").position());
    EXPECT_EQ(pointedAt(), "") << "hidden while the key's message is up";
    closeDialog();
    ASSERT_EQ(pointedAt(), "Gate");
    // Into the gate from its left: it opens, and with the kills still to make the arrow waits
    // for a zombie to wake.
    GameObject& gate = *arrow->pointedAt().get();
    // The arrow's target is the object holding the gate; the Gate component may sit on one of its
    // children.
    ASSERT_TRUE(gate.getComponentInChildren<Gate>());
    carryTo(gate.position() + Vec2{-2.0f, 0.0f});
    // Starts 2 units to the left and walks in with the key held for 0.6 s, so the gate is opened
    // by contact as in play.
    services.input()->keyDown(SDLK_RIGHT);
    seconds(0.6);
    services.input()->keyUp(SDLK_RIGHT);
    ASSERT_TRUE(gate.getComponentInChildren<Gate>()->opened());
    carryTo({3.5f, -3.5f});
    // Whether a zombie is awake by now depends on how the scene has run, so nothing and a zombie
    // are both right. The exit or the gate would be wrong.
    const std::string waiting = pointedAt();
    EXPECT_TRUE(waiting == "" || waiting == "zombie") << waiting;
    KEY::enemyKilledInCurrentMission = 18;
    EXPECT_EQ(pointedAt(), "FinishZone");
}

// Checks both sides of the limit: 15 kills still keep the exit back, 16 give it.
TEST_F(ObjectiveArrowTest, MissionThreePointsToTheFlashlightThenTheWayOut) {
    play(3);
    EXPECT_EQ(pointedAt(), "FlashLightItem");
    carryTo(named("FlashLightItem").position());
    closeDialog();
    KEY::enemyKilledInCurrentMission = 15;
    const std::string short1 = pointedAt();
    EXPECT_TRUE(short1 == "" || short1 == "zombie") << "one kill short: " << short1;
    KEY::enemyKilledInCurrentMission = 16;
    EXPECT_EQ(pointedAt(), "FinishZone");
}

TEST_F(ObjectiveArrowTest, MissionOnePointsToTheNearestAwakeZombieUntilTwentyKillsThenTheWayOut) {
    play(1);
    EXPECT_EQ(pointedAt(), "") << "no zombie is awake at the start";
    // Beside the nearest zombie it wakes, and the arrow turns to it (in view: round the survivor).
    GameObject* nearest = nullptr;
    // Finds the closest zombie by trying them all, measured from where the survivor stands at the
    // start.
    for (GameObject* z : engine.scene().findAllWithTag("enemy"))
        if (!nearest || Vec2::distance(z->position(), survivor().position()) <
                            Vec2::distance(nearest->position(), survivor().position()))
            nearest = z;
    ASSERT_TRUE(nearest);
    // Three units away is well inside the range at which a zombie wakes.
    carryTo(nearest->position() + Vec2{3.0f, 0.0f});
    EXPECT_EQ(pointedAt(), "zombie");
    EXPECT_FALSE(arrow->atEdge());
    // An enabled agent is the sign of a zombie that is awake and chasing.
    EXPECT_EQ(arrow->pointedAt().get()->getComponent<engine::NavAgent>()->enabled(), true);
    // One kill short the arrow stays on the zombie; the twentieth turns it to the exit.
    KEY::enemyKilledInCurrentMission = 19;
    EXPECT_EQ(pointedAt(), "zombie");
    KEY::enemyKilledInCurrentMission = 20;
    EXPECT_EQ(pointedAt(), "FinishZone");
    EXPECT_TRUE(arrow->atEdge());
    // Off screen, beside the arrow: how far, in whole metres.
    EXPECT_EQ(ObjectiveArrow::metres(27.4f), "27 m");
    // Short distances never read as zero: 0.2 shows as 1 m, while 27.4 is cut to 27 m.
    EXPECT_EQ(ObjectiveArrow::metres(0.2f), "1 m");
}

TEST_F(ObjectiveArrowTest, MissionFourSendsTheSurvivorAfterZombiesInTheTownThenToTheBoss) {
    play(4);
    // Kept before the survivor is carried off, so the test can bring him back into the town.
    const Vec2 start = survivor().position();
    const std::string first = pointedAt();
    EXPECT_TRUE(first == "" || first == "zombie") << "inside the town's zone the zombies stand in: " << first;
    carryTo({-3.0f, 5.0f});  // outside the town: the arrow sends the survivor back in
    EXPECT_EQ(pointedAt(), "Town");
    carryTo(start);
    KEY::enemyKilledInCurrentMission = 70;
    // Gives the mission a few frames to react to the count before closeDialog looks for a dialog.
    seconds(0.1);
    closeDialog();
    EXPECT_EQ(pointedAt(), "Boss");
}

// The boss's name takes the objective's place by switching labels: the objective is disabled with
// its text untouched, and a separate label carries the name. The kill panel has to stay visible
// beside the boss's health bar.
TEST_F(ObjectiveArrowTest, MissionFoursPanelNamesTheBossOnceHeIsOutAndTheKillsStayBesideIt) {
    play(4);
    auto* banner = named("QuestPanel").getComponent<BossBanner>();
    ASSERT_TRUE(banner);
    auto* objective = named("txtQuest").getComponent<engine::ui::Text>();
    const std::string first = objective->text;
    EXPECT_EQ(first, "Find and kill 70 zombies in this town");
    EXPECT_FALSE(banner->namesTheBoss());
    EXPECT_TRUE(objective->enabled());
    KEY::enemyKilledInCurrentMission = 70;
    seconds(0.1);
    closeDialog();
    EXPECT_TRUE(banner->namesTheBoss());
    EXPECT_FALSE(objective->enabled()) << "the first stage's objective gives way";
    EXPECT_EQ(objective->text, first) << "its text stays as the mission wrote it";
    auto* name = named("QuestPanel").findChild("txtBoss")->getComponent<engine::ui::Text>();
    EXPECT_TRUE(name->enabled());
    EXPECT_EQ(name->text, "ZOMBIE BOSS");
    EXPECT_TRUE(named("BossHealthBar").activeInHierarchy());
    EXPECT_TRUE(named("KillPanel").activeInHierarchy());
}

// A rule is an order from 1 up, then "until" with taken, open, killed or a number of kills, or
// "after" with a number of kills. Extra spaces are accepted. Refused are an order of zero, in
// words or too large, an unknown ending, a count that is missing, zero or negative, and anything
// left over at the end.
TEST(GoalRule, ReadsEveryFormAndRefusesTheRestSayingWhatToWrite) {
    struct Case {
        const char* text;
        bool ok;
        int order;
        GoalRule::Ends ends;
        // Stays 0 for the forms that carry no number. In refused rows order, ends and kills are
        // not compared.
        int kills;
    } cases[] = {
        {"1 until taken", true, 1, GoalRule::Ends::Taken, 0},
        {"2 until open", true, 2, GoalRule::Ends::Open, 0},
        {" 2   until killed ", true, 2, GoalRule::Ends::Killed, 0},
        {"1 until 70 kills", true, 1, GoalRule::Ends::Kills, 70},
        {"3 after 20 kills", true, 3, GoalRule::Ends::Never, 20},
        {"", false, 0, {}, 0},
        {"0 until taken", false, 0, {}, 0},
        {"first until taken", false, 0, {}, 0},
        {"1 until eaten", false, 0, {}, 0},
        {"1 after 0 kills", false, 0, {}, 0},
        {"1 after kills", false, 0, {}, 0},
        {"1 until taken now", false, 0, {}, 0},
        {"1 after -3 kills", false, 0, {}, 0},
        {"99999999 until taken", false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        std::string why;
        auto r = GoalRule::parse(c.text, why);
        // Stops the test on a mismatch, so the result is never read when it holds nothing.
        ASSERT_EQ(r.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r->order, c.order) << c.text;
            EXPECT_EQ(r->ends, c.ends) << c.text;
            EXPECT_EQ(r->kills, c.kills) << c.text;
            EXPECT_TRUE(why.empty());
        } else {
            // A refusal has to show the writer a form that works, so the message must contain this
            // example.
            EXPECT_NE(why.find("until taken"), std::string::npos) << c.text << ": " << why;
        }
    }
}

}  // namespace

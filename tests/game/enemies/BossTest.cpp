/*
 * Drives the boss through hits, death and a grenade in a small scene, and checks what each leaves
 * behind in the scene, the mission ending and the static KEY counters. Every test builds its scene
 * through buildBoss, which wires the boss to a health bar and a recording finale, then wakes the
 * boss with active() before hurting it. Zombies join in where both kinds of kill must follow the
 * same experience rule. The tests that loop over cases tear the fixture down and set it up again
 * for each row, because KEY and the scene carry state from one kill to the next.
 */
#include "engine/ui/Slider.h"
#include "game/enemies/BossController.h"
#include "game/enemies/ZombieFixture.h"
#include "game/scenes/MissionHud.h"
#include "game/state/KEY.h"
#include "game/state/ports/BossFinale.h"
#include "game/world/Bomb.h"

namespace zombietest {
namespace {

// Stands in for the boss mission's ending.
class Finale final : public Component, public BossFinale {
public:
    int completions = 0;
    // Starts at -1, a value no kill count has, so a completion that never came cannot pass for one
    // that saw zero kills.
    int killsSeenAtCompletion = -1;
    void complete() override {
        ++completions;
        // Copies the counter at the moment of the call, which is how a test can tell whether the
        // mission ended before or after the kill was added.
        killsSeenAtCompletion = KEY::enemyKilledInCurrentMission;
    }
};

class BossTest : public ZombieFixture {
protected:
    void buildBoss(Vec2 at, const std::function<void(Scene&)>& extra = {}) {
        // The position and the extra step are copied into the builder, while the boss, bar and
        // finale pointers land in the fixture for the test to use. The extra step runs last, when
        // the boss is already wired to its bar.
        build([&, at, extra](Scene& s) {
            GameObject& mc = s.createObject("MissionController");
            finale = &mc.addComponent<Finale>();
            GameObject& canvas = s.createObject("BossHUD");
            canvas.addComponent<ui::Canvas>();
            GameObject& b = s.instantiate(*templates::boss(), at);
            boss = b.getComponent<BossController>();
            bar = &addBossBar(s, canvas);
            boss->healthBar = *bar;
            if (extra) extra(s);
        });
    }
    BossController* boss = nullptr;
    GameObject* bar = nullptr;
    Finale* finale = nullptr;
};

TEST_F(BossTest, StaysHiddenWithItsBarUntilActivated) {
    buildBoss({4, 0});
    EXPECT_FALSE(boss->gameObject().activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    // The scene's find skips inactive objects, so the sleeping boss cannot be found by name until
    // active() is called.
    EXPECT_EQ(engine.scene().find("Boss"), nullptr);
    EXPECT_EQ(boss->health, 100);
    boss->active();
    EXPECT_TRUE(boss->gameObject().activeSelf());
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(engine.scene().find("Boss"), &boss->gameObject());
    EXPECT_FLOAT_EQ(bar->getComponent<ui::Slider>()->value(), 100.0f);
    seconds(0.5);  // awake: it comes for the player
    EXPECT_TRUE(boss->sound->isPlaying());
    EXPECT_LT(boss->gameObject().position().x, 4.0f);
}

TEST_F(BossTest, EveryHitBleedsAndDropsAndTheBarFollows) {
    buildBoss({30, 0});
    boss->active();
    boss->bloodTemplate = marker("splat");
    // Only the first entry may ever drop. The second has its own name so that a wrong pick would
    // be counted.
    boss->items = {marker("drop"), marker("never")};
    for (int i = 0; i < 10; ++i) boss->hurt(1);
    EXPECT_EQ(count("drop"), 10);
    EXPECT_EQ(count("never"), 0);
    EXPECT_EQ(count("splat"), 10);
    EXPECT_FLOAT_EQ(bar->getComponent<ui::Slider>()->value(), 90.0f);
}

TEST_F(BossTest, TheFatalHitFinishesTheMissionOnceBeforeTheKillCounts) {
    buildBoss({30, 0});
    boss->active();
    KEY::level = 1;
    KEY::exp = 50;
    KEY::enemyKilledInCurrentMission = 70;
    ObjectRef barRef(bar), self(&boss->gameObject());
    // Leaves 1 of 100 health, so the next hit kills and the third strikes a boss already dead.
    // Were that one counted too, there would be two completions and 72 kills.
    boss->hurt(99);
    boss->hurt(5);
    boss->hurt(5);  // later hits of the same frame
    EXPECT_EQ(finale->completions, 1);
    EXPECT_EQ(finale->killsSeenAtCompletion, 70);
    EXPECT_EQ(KEY::enemyKilledInCurrentMission, 71);
    EXPECT_EQ(KEY::level, 2);  // 150 ≥ 100: one level, once
    frame();
    // The references turn false once their objects are destroyed, which a raw pointer could not
    // show. The bar must go together with the boss.
    EXPECT_FALSE(barRef);
    EXPECT_FALSE(self);
}

// The zombie's kill and the boss's follow one level-up rule, level × 100 in 64 bits: a
// stored level whose threshold does not fit in 32 bits gathers experience and stays.
TEST_F(BossTest, ZombieAndBossKillsLevelUpByTheSameThreshold) {
    struct Case {
        bool boss;
        int32_t level, exp;
        int32_t levelAfter, expAfter;
    };
    // A boss gives 100 experience and a zombie 1. At level 2 the threshold is 200: 99 + 100 = 199
    // stays, 100 + 100 = 200 reaches level 3 with experience back at 0. At level 30,000,000 it is
    // 3,000,000,000, which would turn negative in 32 bits and be passed by any kill.
    for (Case c : {Case{true, 30'000'000, 0, 30'000'000, 100}, Case{false, 30'000'000, 0, 30'000'000, 1},
                   Case{true, 2, 99, 2, 199}, Case{true, 2, 100, 3, 0}, Case{false, 2, 198, 2, 199}}) {
        SCOPED_TRACE(testing::Message() << (c.boss ? "boss" : "zombie") << " at level " << c.level);
        // Gives each row a fresh engine, so no level or stored value from the last row is left.
        TearDown();
        SetUp();
        GameObject* z = nullptr;
        buildBoss({30, 0}, [&](Scene& s) { z = &zombie(s, {-30, 0}); });
        KEY::level = c.level;
        KEY::exp = c.exp;
        if (c.boss) {
            boss->active();
            boss->hurt(boss->max_health);
        } else {
            zc(*z).hurt(5);
        }
        EXPECT_EQ(KEY::level, c.levelAfter);
        EXPECT_EQ(KEY::exp, c.expAfter);
        if (c.levelAfter != c.level) {
            // A new level must reach the stored preferences at once, not just the counter in
            // memory.
            EXPECT_EQ(engine.prefs().getInt(KEY::LEVEL, 0), c.levelAfter);
        }
    }
}

// Stored counts near the 32-bit top: a kill adds to them without wrapping round, and the
// level-up rule still applies to what it finds.
TEST_F(BossTest, AKillAtTheTopOfTheStoredCountsStaysThere) {
    struct Case {
        const char* what;
        bool boss;
        int32_t level, exp, kills;
        int32_t levelAfter, expAfter, killsAfter;
    };
    // Experience and kills at the maximum stay there instead of wrapping. In the second row the
    // full experience passes the threshold of 100, yet gains a single level and drops to 0, with
    // nothing carried over.
    const Case cases[] = {
        {"experience at the top, far below its level", false, 30'000'000, INT32_MAX, 0, 30'000'000, INT32_MAX, 1},
        {"experience at the top at level 1 levels up", false, 1, INT32_MAX, 0, 2, 0, 1},
        {"the boss at the top level", true, INT32_MAX, 0, 70, INT32_MAX, 100, 71},
        {"kills at the top", false, 5, 0, INT32_MAX, 5, 1, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        GameObject* z = nullptr;
        buildBoss({30, 0}, [&](Scene& s) { z = &zombie(s, {-30, 0}); });
        KEY::level = c.level;
        KEY::exp = c.exp;
        KEY::enemyKilledInCurrentMission = c.kills;
        if (c.boss) {
            boss->active();
            boss->hurt(boss->max_health);
        } else {
            zc(*z).hurt(5);
        }
        EXPECT_EQ(KEY::level, c.levelAfter);
        EXPECT_EQ(KEY::exp, c.expAfter);
        EXPECT_EQ(KEY::enemyKilledInCurrentMission, c.killsAfter);
    }
}

TEST_F(BossTest, AGrenadeTakesThreeAndAttackGoesOnUnderADialog) {
    KEY::isAllEnemyActive = false;  // as under the quest dialog: the player is not shoved away
    buildBoss({1.4f, 0});
    boss->active();
    frame();
    // Dropped two units above the boss, near enough for its blast to reach both the body and the
    // attack zone. Counting both would take 6 and leave 94.
    Bomb* bomb = engine.scene().instantiate(*templates::grenade(), {1.4f, 2.0f}).getComponent<Bomb>();
    frame();
    bomb->damage();
    EXPECT_EQ(boss->health, 97);  // its attack zone is no second target
    seconds(0.5);
    EXPECT_TRUE(boss->isAttack);  // the player stands in its zone
    EXPECT_FALSE(boss->sound->isPlaying());
}

}  // namespace
}  // namespace zombietest

/*
 * Puts zombies copied from the real template on the player's bare floor and checks how they wake,
 * chase, take damage, die, drop items and attack. A test builds a scene, changes the zombie or the
 * static KEY record, runs frames or calls hurt directly, then reads back components, tags and KEY
 * counters. KEY is shared by the whole program, so tests that loop over cases set the values they
 * depend on again in each pass. Two small components work from inside the physics step, because
 * what they observe or set up has to happen between one step and the next.
 */
#include <set>

#include "engine/render/SpriteRenderer.h"
#include "game/enemies/BossController.h"
#include "game/enemies/ZombieFixture.h"
#include "game/state/KEY.h"

namespace zombietest {
namespace {

// Counts the "Attack" triggers set between two of its physics steps, and clears them. Made
// after the zombie, so it looks after the previous step's contact hooks.
class AttackProbe final : public Component {
public:
    // Must be set before the first physics step, since the hook uses it without a check.
    Animator* animator = nullptr;
    int attacks = 0;
    // Counts every call, so attacks equal to steps means the trigger was found set in each one.
    int steps = 0;
    void onPhysicsStep() override {
        ++steps;
        if (animator->isTriggerSet("Attack")) ++attacks;
        // Without the reset a trigger set once would stay up and be counted again in every later
        // step.
        animator->resetTrigger("Attack");
    }
};

// Copies `what` at `at` in its first physics step, with a bullet on it when asked: the
// copy meets the bullet (or the survivor) in that very step, before its first frame.
class CopyInStep final : public Component {
public:
    TemplatePtr what;
    Vec2 at;
    bool withBullet = false;
    // Tells the test what was made, and also marks the work as done.
    ObjectRef copy;
    void onPhysicsStep() override {
        // Works once. Should the copy be destroyed later, its reference goes empty, but what is
        // null by then, so no second copy appears.
        if (copy || !what) return;
        GameObject& o = scene().instantiate(*what, at);
        copy = o;
        // The boss gets an object for its health bar before the bullet is made, so the bar is in
        // place when the hit lands.
        if (auto* boss = o.getComponent<BossController>()) boss->healthBar = scene().createObject("BossBar");
        if (withBullet) scene().instantiate(*templates::bullet(), at);
        what = nullptr;
    }
};

using ZombieTest = ZombieFixture;

// The three cases pin the template's range at 10 and its comparison as strict: at exactly 10.0 the
// zombie sleeps, at 9.9 it chases, and at 9.9 with the enemies held it sleeps again.
TEST_F(ZombieTest, WakesOnlyWhenThePlayerIsStrictlyCloserThanItsRange) {
    struct Case {
        float distance;
        bool enemiesActive;
        bool chases;
    };
    for (Case c : {Case{10.0f, true, false}, Case{9.9f, true, true}, Case{9.9f, false, false}}) {
        SCOPED_TRACE(c.distance);
        // Set before the build, so the zombie sees the flag from its first frame.
        KEY::isAllEnemyActive = c.enemiesActive;
        GameObject* z = nullptr;
        build([&](Scene& s) { z = &zombie(s, {c.distance, 0}); });
        frame(3);
        EXPECT_EQ(z->getComponent<NavAgent>()->enabled(), c.chases);
        EXPECT_EQ(zc(*z).audio->isPlaying(), c.chases);
        if (c.chases) {
            EXPECT_LT(z->position().x, c.distance);  // on its way
        }
    }
}

TEST_F(ZombieTest, FallsSilentAndStopsWhenTheEnemiesAreHeld) {
    GameObject* z = nullptr;
    build([&](Scene& s) { z = &zombie(s, {5, 0}); });
    frame(3);
    ASSERT_TRUE(zc(*z).audio->isPlaying());
    KEY::isAllEnemyActive = false;
    frame(3);
    EXPECT_FALSE(z->getComponent<NavAgent>()->enabled());
    EXPECT_FALSE(zc(*z).audio->isPlaying());
    // The groan starts again whenever it has ended, for as long as the chase lasts.
    KEY::isAllEnemyActive = true;
    zc(*z).activeRange = 100;
    seconds(0.2);
    // Stopping the source by hand plays the part of the groan running out.
    zc(*z).audio->stop();
    frame(3);
    EXPECT_TRUE(zc(*z).audio->isPlaying());
}

// The zombie has 3 health. With gun 0 two bullets leave it alive and the third kills, so each
// takes 1; with gun 2 a single bullet kills. The last two cases change guns in between, and the
// result follows the gun at the hit: 0 then 2 kills, 2 then 0 does not.
TEST_F(ZombieTest, BulletDamageFollowsTheGunSelectedWhenItLands) {
    struct Case {
        int gunAtShot;
        int gunAtHit;
        int bullets;
        bool dies;
    };
    for (Case c : {Case{0, 0, 2, false}, Case{0, 0, 3, true}, Case{1, 1, 3, true}, Case{2, 2, 1, true},
                   Case{0, 2, 1, true}, Case{2, 0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.gunAtShot << "->" << c.gunAtHit << " x" << c.bullets);
        // The kill counter starts afresh for each case, which is why 0 or 1 is expected below and
        // not a running total.
        KEY::resetToStartValuesForTests();
        KEY::exp = 0;
        GameObject* z = nullptr;
        build([&](Scene& s) { z = &zombie(s, {30, 0}); });
        // Goes empty when the zombie is destroyed, which the plain pointer cannot show.
        ObjectRef ref(z);
        for (int i = 0; i < c.bullets; ++i) {
            KEY::GUN = c.gunAtShot;
            bulletAt(z->position());
            // No frame has run since the bullet was made, so it has touched nothing yet and meets
            // the zombie under this gun.
            KEY::GUN = c.gunAtHit;
            frame(2);
        }
        EXPECT_EQ(!ref, c.dies);
        EXPECT_EQ(KEY::enemyKilledInCurrentMission, c.dies ? 1 : 0);
    }
}

// Both bullets touch in the same step, before the dead zombie is gone from the scene. The first
// takes the last point; the second must add no kill, no experience and no drop.
TEST_F(ZombieTest, TwoBulletsInOneStepOnALastHealthPointKillOnce) {
    KEY::exp = 0;
    GameObject* z = nullptr;
    build([&](Scene& s) { z = &zombie(s, {30, 0}); });
    zc(*z).health = 1;
    // A list of one entry drops that entry every time, so the count below does not depend on the
    // pick.
    zc(*z).items = {marker("drop")};
    bulletAt(z->position());
    bulletAt(z->position());
    frame(3);
    EXPECT_EQ(KEY::enemyKilledInCurrentMission, 1);
    EXPECT_EQ(KEY::exp, 1);
    EXPECT_EQ(count("drop"), 1);
    EXPECT_EQ(count("enemy"), 0);
}

// A list of n entries gives indexes 0 to n-2, so five entries yield d0 to d3 and two yield only
// d0. A single entry is the exception and does drop, and an empty list drops nothing.
TEST_F(ZombieTest, DropsByTheDropPickNeverTheLastOfALongerList) {
    struct Case {
        int entries;
        std::set<std::string> expected;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {"d0"}}, Case{2, {"d0"}}, Case{5, {"d0", "d1", "d2", "d3"}}}) {
        SCOPED_TRACE(c.entries);
        std::vector<ZombieController*> zs;
        build([&](Scene& s) {
            // Forty zombies give forty picks. If the four choices are equally likely, the chance
            // that one of them never comes up is about 4 in 100,000. From x = 30 onward they are
            // also too far away to wake.
            for (int i = 0; i < 40; ++i) zs.push_back(&zc(zombie(s, {30.0f + i, 0})));
        });
        std::set<std::string> seen;
        int drops = 0;
        for (auto* z : zs) {
            for (int i = 0; i < c.entries; ++i) z->items.push_back(marker("d" + std::to_string(i)));
            // Takes the full 3 health in one call. No frame runs before the count below, so the
            // drop has to be made inside hurt itself.
            z->hurt(3);
        }
        for (auto& o : engine.scene().objects())
            if (o->tag().size() == 2 && o->tag()[0] == 'd') {
                seen.insert(o->tag());
                ++drops;
            }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(drops, c.entries == 0 ? 0 : 40);
    }
}

// With 3 health the splats add up as 1, then 1, then 2 for the killing hit, 4 in all.
TEST_F(ZombieTest, AKillingHitLeavesTwoSplatsAndEveryOtherHitOne) {
    GameObject* z = nullptr;
    build([&](Scene& s) { z = &zombie(s, {30, 0}); });
    zc(*z).bloodTemplate = marker("splat");
    zc(*z).hurt(1);
    EXPECT_EQ(count("splat"), 1);
    zc(*z).hurt(1);
    zc(*z).hurt(1);
    EXPECT_EQ(count("splat"), 4);
    zc(*z).hurt(1);  // dead: ignored
    EXPECT_EQ(count("splat"), 4);
    EXPECT_EQ(KEY::enemyKilledInCurrentMission, 1);
}

// Level 2 needs 200 experience. The kill adds 1 to 199, which raises the level to 3 and starts
// experience again at 0. The hit of 5 exceeds the zombie's 3 health and still counts as one kill.
TEST_F(ZombieTest, AKillAtTheThresholdRaisesTheLevelOnce) {
    GameObject* z = nullptr;
    build([&](Scene& s) { z = &zombie(s, {30, 0}); });
    KEY::level = 2;
    KEY::exp = 199;
    zc(*z).hurt(5);
    EXPECT_EQ(KEY::level, 3);
    EXPECT_EQ(KEY::exp, 0);
}

// Only 2 and 4 health are coloured, red and green. The 3 and 5 cases show that values on either
// side stay white.
TEST_F(ZombieTest, TintsByStartingHealth) {
    struct Case {
        int health;
        Color tint;
    };
    for (Case c : {Case{2, Color::red()}, Case{3, Color::white()}, Case{4, {0, 1, 0, 1}}, Case{5, Color::white()}}) {
        SCOPED_TRACE(c.health);
        GameObject* z = nullptr;
        build([&](Scene& s) { z = &zombie(s, {30, 0}, c.health); });
        EXPECT_EQ(z->child(0)->getComponent<SpriteRenderer>()->color(), c.tint);
    }
}

TEST_F(ZombieTest, SetsAttackEveryPhysicsStepWhileTouchingEvenWhenHeld) {
    GameObject* z = nullptr;
    AttackProbe* probe = nullptr;
    build([&](Scene& s) {
        z = &zombie(s, {0.9f, 0});
        // A bare animator the probe can read: nothing consumes its triggers.
        zc(*z).animator = z->addComponent<Animator>();
        GameObject& p = s.createObject("Probe");
        probe = &p.addComponent<AttackProbe>();
        probe->animator = zc(*z).animator.get();
    });
    seconds(1.0);  // closes in and touches
    // The counts below mean nothing unless the two really touch.
    ASSERT_LT(Vec2::distance(z->position(), playerObject->position()), 0.8f);
    for (bool held : {false, true}) {
        KEY::isAllEnemyActive = !held;
        seconds(2.1);  // past any hit flash
        // One frame for the contact to settle after the change, then count.
        frame(1);
        // Cleared after the settling frame, so steps from before the change are left out.
        probe->attacks = probe->steps = 0;
        const int hp = KEY::hp;
        seconds(1.0);
        // Guards the next check, which would also pass with 0 attacks in 0 steps.
        EXPECT_GT(probe->steps, 40);
        EXPECT_EQ(probe->attacks, probe->steps) << "held " << held;
        if (held) {
            EXPECT_EQ(KEY::hp, hp);  // a held zombie's touch does no harm
        }
    }
}

// Damage taken before the first frame must survive whatever the enemy sets up in that frame.
TEST_F(ZombieTest, AnEnemyCopiedInsideAPhysicsStepTakesABulletOrTouchesTheSurvivorBeforeItsFirstFrame) {
    struct Case {
        const char* what;
        TemplatePtr copied;
        Vec2 at;
        bool bullet;
    };
    for (const Case& c : {Case{"zombie on a bullet", templates::zombie(3), {20, 0}, true},
                          Case{"boss on a bullet", templates::boss(), {20, 0}, true},
                          Case{"zombie on the survivor", templates::zombie(3), {0.5f, 0}, false}}) {
        SCOPED_TRACE(c.what);
        KEY::resetToStartValuesForTests();
        CopyInStep* copier = nullptr;
        build([&](Scene& s) {
            copier = &s.createObject("Copier").addComponent<CopyInStep>();
            copier->what = c.copied;
            copier->at = c.at;
            copier->withBullet = c.bullet;
        });
        frame(3);
        ASSERT_TRUE(copier->copy);
        GameObject& e = *copier->copy;
        // Only the bullet cases have a number to compare: 3 health less 1 is 2. The zombie on the
        // survivor passes by getting through the frames with its copy still there.
        if (auto* z = e.getComponent<ZombieController>(); z && c.bullet) {
            EXPECT_EQ(z->health, 2) << "the bullet counted";
        }
        if (auto* b = e.getComponent<BossController>()) {
            EXPECT_LT(b->health, b->max_health) << "the bullet counted";
        }
    }
}

// The wall is 8 tall around y = 0, so its ends lie 4 from the straight line. A zombie that strays
// more than 3.9 from that line has gone round an end.
TEST_F(ZombieTest, ChasesRoundAWallToThePlayer) {
    GameObject* z = nullptr;
    build([&](Scene& s) {
        // A wall between them, open at its ends far from the straight line.
        box(s, "Wall", {3, 0}, {0.5f, 8});
        z = &zombie(s, {6, 0});
    });
    bool reached = false;
    float farthestFromLine = 0;
    // Gives up after 1200 frames, so a stuck zombie fails the test instead of hanging it.
    for (int i = 0; i < 60 * 20 && !reached; ++i) {
        frame();
        farthestFromLine = std::max(farthestFromLine, std::fabs(z->position().y));
        reached = Vec2::distance(z->position(), playerObject->position()) < 0.9f;
    }
    EXPECT_TRUE(reached);
    EXPECT_GT(farthestFromLine, 3.9f);  // went round an end, not through
}

}  // namespace
}  // namespace zombietest

#include "engine/audio/Audio.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/ZombieController.h"
#include "game/world/WorldFixture.h"

namespace worldtest {
namespace {

using BlastTest = WorldFixture;

// Something tagged as a target that answers hurt like the real ones, counting the damage.
class Target final : public Component, public Damageable {
public:
    // Damage and calls are counted apart: taken shows the strength of a blast, and hits at 0 shows
    // that hurt was not called at all.
    int taken = 0;
    int hits = 0;
    void hurt(int damage) override {
        taken += damage;
        ++hits;
    }
};

GameObject& target(Scene& s, const std::string& name, const std::string& tag, Vec2 at, int layer = 0) {
    GameObject& o = s.createObject(name);
    o.setTag(tag);
    o.setLayer(layer);
    o.setPosition(at);
    o.addComponent<Collider>().setCircle(0.3f);
    o.addComponent<Target>();
    return o;
}

TEST_F(BlastTest, ADefaultCanExplodesFromThreePistolBulletsOrOneRifleBulletFlashingOnEachHit) {
    struct Case {
        int gun;
        int bullets;
        bool explodes;
    };
    // Two pistol bullets leave a default can standing and the third finishes it, while one rifle
    // bullet is enough alone.
    for (Case c : {Case{0, 2, false}, Case{0, 3, true}, Case{1, 3, true}, Case{2, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "gun " << c.gun << " x" << c.bullets);
        KEY::GUN = c.gun;
        GameObject* o = nullptr;
        build([&](Scene& s) { o = &can(s, {12, 0}); });
        // The marker takes the place of the can's usual effect, so the explosions can be counted
        // by the tag "blast".
        fc(*o).objectInsideBox = marker("blast");
        auto* sr = o->getComponent<SpriteRenderer>();
        for (int i = 0; i < c.bullets; ++i) {
            bulletAt(o->position());
            frame(2);
            EXPECT_EQ(sr->color(), Color::red()) << "bullet " << i;
            seconds(0.3);
        }
        // A spent can stays in the scene with a new sprite, no collider and its sound playing,
        // which is why its components can still be read here.
        EXPECT_EQ(fc(*o).isExplosive, c.explodes);
        EXPECT_EQ(count("blast"), c.explodes ? 1 : 0);
        EXPECT_EQ(o->getComponent<Collider>()->attached(), !c.explodes);
        EXPECT_EQ(o->getComponent<AudioSource>()->isPlaying(), c.explodes);
        if (c.explodes) {
            EXPECT_EQ(sr->sprite(), fc(*o).fuelCanExplosive);
        }
    }
}

TEST_F(BlastTest, AGrenadeSetsOffTwoCansThatReachEachOtherOnceEach) {
    GameObject *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &can(s, {10, 1});
        b = &can(s, {10, -1});
    });
    fc(*a).objectInsideBox = fc(*b).objectInsideBox = marker("blast");
    grenadeAt({12, 0});
    seconds(2.0);
    ASSERT_EQ(count("scorch"), 0);
    // Stays at -1 until the "Explosion" object appears; the search gives up after 30 frames, so a
    // missing burst fails the check below instead of looping for good.
    double burst = -1;
    // Find the grenade's burst by its effects, then watch the cans.
    for (int i = 0; i < 30 && burst < 0; ++i) {
        frame();
        for (auto& o : engine.scene().objects())
            if (o->name() == "Explosion") burst = engine.time().time();
    }
    ASSERT_GE(burst, 0);
    while (engine.time().time() < burst + 0.28) frame();
    // The delay before a chained can goes off is about 0.3 s: none has by 0.28 s after the burst,
    // both have by 0.32 s.
    EXPECT_EQ(count("blast"), 0);
    while (engine.time().time() < burst + 0.32) frame();
    EXPECT_EQ(count("blast"), 2);
    seconds(2.0);
    EXPECT_EQ(count("blast"), 2);  // each can's blast reached the other: already spent
}

TEST_F(BlastTest, ATougherCanSurvivesTheChainAndFallsToTheNextBullet) {
    GameObject *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &can(s, {10, 0});
        b = &can(s, {12, 0});
        // The can's own blast takes 5, so a can with 6 is left with 1, where a default one would
        // go off.
        b->getComponent<FuelCanScript>()->maxHealth = 6;
    });
    fc(*a).hurt(3);
    // Half a second outlasts the 0.3 s delay of a chained can, so the second can would have
    // exploded by now if it were going to.
    seconds(0.5);
    EXPECT_FALSE(fc(*b).isExplosive);
    EXPECT_EQ(fc(*b).health, 1);
    bulletAt(b->position());
    frame(2);
    EXPECT_TRUE(fc(*b).isExplosive);
}

TEST_F(BlastTest, ACanBlastHurtsEachTargetByItsRuleAndSkipsWhatItCannotHurt) {
    GameObject *c = nullptr, *boss = nullptr, *layer2 = nullptr, *zombie = nullptr, *crate = nullptr;
    build([&](Scene& s) {
        c = &can(s, {10, 0});
        zombie = &s.instantiate(*templates::zombie(), {12, 0});
        zombie->getComponent<ZombieController>()->activeRange = 0;
        boss = &target(s, "Boss", "enemy", {10, 2});
        crate = &s.instantiate(*templates::crate(), {8, 0});
        layer2 = &target(s, "Hidden", "enemy", {10, -2}, Physics::kPassThroughLayer);
        // Tagged but without the component that answers: skipped, not a crash.
        for (const char* tag : {"enemy", "box", "explosive", "Player"}) {
            GameObject& bare = s.createObject(std::string("Bare ") + tag);
            bare.setTag(tag);
            bare.setPosition({11, 1});
            bare.addComponent<Collider>().setCircle(0.2f);
        }
        // 6 units away with a radius of 0.3, its near edge is at 5.7, outside the blast's reach of
        // 5.
        target(s, "Far", "enemy", {16, 0});
    });
    // The blast removes the zombie and the crate, so they are followed by ObjectRef, which turns
    // false when its object is gone; the plain pointers must not be used after that.
    ObjectRef zref(zombie), cref(crate);
    fc(*c).hurt(3);
    EXPECT_EQ(boss->getComponent<Target>()->taken, 5);
    EXPECT_EQ(layer2->getComponent<Target>()->hits, 0);
    EXPECT_EQ(engine.scene().find("Far")->getComponent<Target>()->hits, 0);
    // The zombie, the boss stand-in and the bare enemy each wrote the line once.
    EXPECT_EQ(engine.log().linesStartingWith("Explosive zombie").size(), 3u);
    frame();
    EXPECT_FALSE(zref);
    EXPECT_FALSE(cref);
}

TEST_F(BlastTest, EveryEnemyColliderInTheCircleCountsOnItsOwn) {
    GameObject* boss = nullptr;
    build([&](Scene& s) {
        boss = &target(s, "Boss", "enemy", {10, 0});
        boss->addComponent<Collider>().setCircle(0.6f);  // a second, wider collider
    });
    Bomb* bomb = grenadeAt({12, 0}).getComponent<Bomb>();
    frame();
    // Calling damage() directly skips the two-second wait. The grenade deals 3 for each solid
    // collider it finds, so two colliders on one boss make 6 and two log lines.
    bomb->damage();
    EXPECT_EQ(boss->getComponent<Target>()->taken, 6);
    EXPECT_EQ(engine.log().linesStartingWith("Explosive zombie").size(), 2u);
}

TEST_F(BlastTest, ATriggerAreaIsNoSecondTarget) {
    GameObject* boss = nullptr;
    build([&](Scene& s) {
        boss = &target(s, "Boss", "enemy", {10, 0});
        auto& zone = boss->addComponent<Collider>();  // the attack zone
        zone.setCircle(1.2f);
        zone.setTrigger(true);
    });
    Bomb* bomb = grenadeAt({12, 0}).getComponent<Bomb>();
    frame();
    bomb->damage();
    // Only the solid collider counts: 3, where counting the trigger zone as well would give 6.
    EXPECT_EQ(boss->getComponent<Target>()->taken, 3);
}

TEST_F(BlastTest, ThePlayerIsHurtWhenAnyOfItsCollidersReachesIntoTheCircle) {
    // The player's circle has radius 0.36 at the origin; the can's blast reaches 5.
    struct Case {
        float canAt;
        int hpLost;
    };
    // The near edge of the player's circle decides. With the can at 5.3 it lies at 5.3 - 0.36 =
    // 4.94, inside the 5; at 5.4 it lies at 5.04, just outside. The player loses 1 health, not the
    // 5 an enemy takes.
    for (Case c : {Case{4.0f, 1}, Case{5.3f, 1}, Case{5.4f, 0}}) {
        SCOPED_TRACE(c.canAt);
        KEY::hp = 3;
        GameObject* o = nullptr;
        build([&](Scene& s) { o = &can(s, {c.canAt, 0}); });
        fc(*o).hurt(3);
        EXPECT_EQ(3 - KEY::hp, c.hpLost);
    }
}

TEST_F(BlastTest, AGrenadeBurstsTwoSecondsOfGameTimeAfterTheThrowAPauseHoldingIt) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        GameObject* t = nullptr;
        build([&](Scene& s) { t = &target(s, "Z", "enemy", {10, 0}); });
        GameObject& g = grenadeAt({11, 0});
        ObjectRef gref(&g);
        seconds(1.0);
        // With the time scale at 0 these 1.5 s must not count. The checks below then fall at 1.95
        // s and 2.05 s of game time in both cases; a timer running on real time would have burst
        // during the pause.
        if (pause) {
            engine.time().setTimeScale(0);
            seconds(1.5);
            engine.time().setTimeScale(1);
        }
        seconds(0.95);
        EXPECT_EQ(t->getComponent<Target>()->hits, 0);
        EXPECT_TRUE(g.getComponent<SpriteRenderer>()->hasSprite());
        seconds(0.1);
        EXPECT_EQ(t->getComponent<Target>()->taken, 3);
        // The burst strips the grenade of its sprite and collider but leaves the object for a
        // while; it is gone by the check two seconds later.
        EXPECT_FALSE(g.getComponent<SpriteRenderer>()->hasSprite());
        EXPECT_FALSE(g.getComponent<Collider>()->attached());
        EXPECT_GT(noise->amplitudeGain, 0.0f);  // the camera shakes
        seconds(2.0);
        EXPECT_FALSE(gref);
        EXPECT_EQ(noise->amplitudeGain, 0.0f);
    }
}

TEST_F(BlastTest, AChainedCanIsHeardThroughTheDialogsSoundPause) {
    GameObject *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &can(s, {10, 0});
        b = &can(s, {12, 0});
    });
    fc(*a).hurt(3);
    // The pause comes after the first can's blast and before the second goes off, so the second
    // starts its sound while audio is already paused.
    services.audio()->setPaused(true);
    seconds(0.5);
    auto* sound = b->getComponent<AudioSource>();
    EXPECT_TRUE(fc(*b).isExplosive);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(sound->isHeld());
}

TEST_F(BlastTest, AChainOfTwentyCansGoesOffOnceEachInOrder) {
    std::vector<GameObject*> cans;
    build([&](Scene& s) {
        // Cans 3 apart are within the blast's reach of 5, so each sets off the next.
        for (int i = 0; i < 20; ++i) cans.push_back(&can(s, {10.0f + 3.0f * i, 8}));
    });
    std::vector<int> order;
    std::vector<int> blasts(20, 0);
    fc(*cans[0]).hurt(3);
    // Eight seconds at 60 frames each: nineteen delays of about 0.3 s take some 5.7 s, which
    // leaves time to spare.
    for (int f = 0; f < 60 * 8; ++f) {
        // The scan runs before the frame, so can 0, already exploded by the direct hurt, is noted
        // first; the find keeps a can from being listed twice.
        for (int i = 0; i < 20; ++i)
            if (fc(*cans[i]).isExplosive && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
        frame();
    }
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[i] = i;
    EXPECT_EQ(order, expected);
    int effects = 0;
    // These cans keep their usual effect, so it is counted by object name and not by a marker's
    // tag.
    for (auto& o : engine.scene().objects()) effects += o->name() == "CanBlast";
    EXPECT_EQ(effects, 20);
}

}  // namespace
}  // namespace worldtest

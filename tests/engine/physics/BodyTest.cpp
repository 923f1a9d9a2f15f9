// Body operations: transforms and bodies in step, moveTo, forces and impulses.
#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsFixture.h"

using namespace testphys;

TEST_F(PhysicsTest, TransformAndBodyFollowEachOther) {
    GameObject* o = nullptr;
    load([&](Scene& s) { o = &ball(s, "o", {1, 2}, 0.5f); });
    auto* rb = o->getComponent<Rigidbody>();
    EXPECT_EQ(rb->position(), (Vec2{1, 2}));

    // Game code moves the object: the body is there before the next step.
    o->setPosition({5, 5});
    o->setRotation(90.0f);
    EXPECT_EQ(rb->position(), (Vec2{5, 5}));
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-4f);

    // The body moves: the transform follows after the step.
    rb->setVelocity({10, 0});
    rb->setAngularDrag(0.0f);
    rb->setAngularVelocity(180.0f);
    step();
    EXPECT_NEAR(o->position().x, 5.2f, 1e-4f);
    EXPECT_NEAR(o->rotation(), 90.0f + 3.6f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity(), 180.0f, 0.5f);
}

TEST_F(PhysicsTest, MoveToReachesTheTargetInOneStepAndKeepsTheVelocity) {
    GameObject* o = nullptr;
    load([&](Scene& s) { o = &ball(s, "o", {0, 0}, 0.5f); });
    auto* rb = o->getComponent<Rigidbody>();
    rb->setLinearDrag(5.0f);  // drag must not stop it short
    rb->moveTo({0.1f, -0.05f});
    step();
    EXPECT_NEAR(o->position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(o->position().y, -0.05f, 1e-5f);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    step();
    EXPECT_NEAR(o->position().x, 0.1f, 1e-5f);
}

TEST_F(PhysicsTest, MoveToStillCollides) {
    GameObject* o = nullptr;
    load([&](Scene& s) {
        box(s, "wall", {1, 0}, {0.2f, 4});
        o = &ball(s, "o", {0, 0}, 0.4f);
        o->addComponent<HookLog>(log, "o");
    });
    auto* rb = o->getComponent<Rigidbody>();
    for (int i = 0; i < 20; ++i) {
        rb->moveTo(rb->position() + Vec2{0.1f, 0});
        step();
    }
    EXPECT_LT(o->position().x, 0.5f + 0.01f);
    EXPECT_GT(o->position().x, 0.45f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "o.contactBegin:wall");
}

TEST_F(PhysicsTest, ImpulseActsAtOnceAndForceForOneStep) {
    GameObject* o = nullptr;
    load([&](Scene& s) {
        o = &ball(s, "o", {0, 0}, 0.5f);
        o->getComponent<Rigidbody>()->setMass(2.0f);
    });
    auto* rb = o->getComponent<Rigidbody>();
    rb->addImpulse({4, 0});
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    rb->addForce({0, 100});
    step();
    EXPECT_NEAR(rb->velocity().y, 100.0f * Time::kPhysicsStep / 2.0f, 1e-4f);
    step();  // the force was for one step only
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, ColliderAddedBeforeItsBodyMovesOntoTheBody) {
    GameObject* o = nullptr;
    load([&](Scene& s) {
        o = &s.createObject("o");
        o->addComponent<Collider>().setCircle(0.5f);
        o->addComponent<Rigidbody>();
        GameObject& child = s.createObject("child", o);
        child.setLocalPosition({2, 0});
        child.addComponent<Collider>().setCircle(0.25f);
    });
    auto* rb = o->getComponent<Rigidbody>();
    EXPECT_EQ(rb->colliders().size(), 2u);
    rb->setVelocity({0, 5});
    step(10);
    // The child's collider went with the body.
    auto hits = physics.overlapCircle({2, 1}, 0.1f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->gameObject().name(), "child");

    // Without the body the colliders stay in the world as static ones.
    rb->setEnabled(false);
    EXPECT_EQ(rb->colliders().size(), 0u);
    EXPECT_TRUE(o->getComponent<Collider>()->attached());
    EXPECT_EQ(o->getComponent<Collider>()->attachedRigidbody(), nullptr);
}

// Each setting written on a live body or fixture takes effect at once, exactly as the same
// setting given before the body existed, and differs from leaving it alone.
TEST_F(PhysicsTest, EverySettingTakesEffectOnALiveBodyAsItDoesBeforeLoad) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody&, Collider&)> set;
        std::function<void(Rigidbody&)> push;  // what happens to the ball once it is in play
        std::function<float(GameObject&)> measure;
    };
    auto x = [](GameObject& o) { return o.position().x; };
    auto impulse = [](Rigidbody& rb) { rb.addImpulse({3, 0}); };
    auto spin = [](Rigidbody& rb) { rb.setAngularVelocity(180.0f); };
    auto rotation = [](GameObject& o) { return o.getComponent<Rigidbody>()->rotation(); };
    const Case cases[] = {
        {"linear drag", [](Rigidbody& rb, Collider&) { rb.setLinearDrag(2.0f); }, impulse, x},
        {"mass", [](Rigidbody& rb, Collider&) { rb.setMass(3.0f); }, impulse, x},
        {"angular drag", [](Rigidbody& rb, Collider&) { rb.setAngularDrag(5.0f); }, spin, rotation},
        {"fixed rotation", [](Rigidbody& rb, Collider&) { rb.setFixedRotation(true); },
         [](Rigidbody& rb) { rb.addTorque(2.0f, ForceMode::Impulse); }, rotation},
        {"static type", [](Rigidbody& rb, Collider&) { rb.setType(BodyType::Static); }, impulse, x},
        // The ball flies at a wall 2 units away.
        {"trigger", [](Rigidbody&, Collider& c) { c.setTrigger(true); }, [](Rigidbody& rb) { rb.setVelocity({10, 0}); }, x},
        {"bounciness", [](Rigidbody&, Collider& c) { c.setBounciness(1.0f); },
         [](Rigidbody& rb) { rb.setVelocity({10, 0}); }, x},
        {"shape", [](Rigidbody&, Collider& c) { c.setCircle(1.2f); }, [](Rigidbody& rb) { rb.setVelocity({10, 0}); }, x},
    };
    enum class When { Never, BeforeLoad, Live };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float result[3];
        for (When when : {When::Never, When::BeforeLoad, When::Live}) {
            Engine e;
            Physics p;
            p.install(e);
            GameObject* o = nullptr;
            e.scenes().add(0, [&](Scene& s) {
                box(s, "wall", {2.5f, 0}, {0.2f, 6});
                o = &ball(s, "o", {0, 0}, 0.5f);
                if (when == When::BeforeLoad) c.set(*o->getComponent<Rigidbody>(), *o->getComponent<Collider>());
            });
            e.loadSceneNow(0);
            ASSERT_NE(o->getComponent<Rigidbody>()->body(), nullptr);
            if (when == When::Live) c.set(*o->getComponent<Rigidbody>(), *o->getComponent<Collider>());
            c.push(*o->getComponent<Rigidbody>());
            for (int i = 0; i < 30; ++i) e.frame(Time::kPhysicsStep);
            result[static_cast<int>(when)] = c.measure(*o);
        }
        EXPECT_EQ(result[2], result[1]);
        EXPECT_GT(std::fabs(result[1] - result[0]), 0.05f) << result[0] << " against " << result[1];
    }
}

// Box2D mixes friction when a contact begins: a collider sliding along a wall brakes as
// soon as its friction goes up, not at its next contact.
TEST_F(PhysicsTest, FrictionSetWhileTouchingActsOnThatContact) {
    float vy[2];
    for (bool raise : {false, true}) {
        Engine e;
        Physics p;
        p.install(e);
        GameObject* o = nullptr;
        e.scenes().add(0, [&](Scene& s) {
            box(s, "wall", {1, 0}, {0.2f, 40});
            o = &box(s, "o", {0.45f, 0}, {0.9f, 0.9f});
            o->addComponent<Rigidbody>().setFixedRotation(true);
            o->getComponent<Collider>()->setFriction(0.0f);
        });
        e.loadSceneNow(0);
        auto* rb = o->getComponent<Rigidbody>();
        rb->setVelocity({0, 5});
        for (int i = 0; i < 20; ++i) {
            if (i == 5 && raise) o->getComponent<Collider>()->setFriction(1.0f);
            rb->addForce({40, 0});  // pressed against the wall
            e.frame(Time::kPhysicsStep);
        }
        ASSERT_EQ(p.touchingCount(), 1u);
        vy[raise] = rb->velocity().y;
    }
    EXPECT_NEAR(vy[0], 5.0f, 1e-3f);
    EXPECT_LT(vy[1], 1.0f);
}

// A setting changed straight on the Box2D body, behind the setters, would be undone by the
// component the next time it applies its own: debug builds stop at the next step.
TEST_F(PhysicsTest, ASettingWrittenBehindTheSettersIsCaughtInDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* o = nullptr;
    load([&](Scene& s) { o = &ball(s, "o", {0, 0}, 0.5f); });
    step();
    EXPECT_DEBUG_DEATH(
        {
            o->getComponent<Rigidbody>()->body()->SetLinearDamping(9.0f);
            step();
        },
        "changed behind its Rigidbody's setters");
}

TEST_F(PhysicsTest, KinematicBodyIsNotPushed) {
    GameObject* k = nullptr;
    load([&](Scene& s) {
        k = &ball(s, "k", {0, 0}, 0.5f, false, BodyType::Kinematic);
        GameObject& d = ball(s, "d", {-2, 0}, 0.5f);
        d.getComponent<Rigidbody>()->setVelocity({10, 0});
    });
    step(20);
    EXPECT_EQ(k->position(), (Vec2{0, 0}));
}

TEST_F(PhysicsTest, AnInterpolatedBodyGlidesEveryFrameAndGameMovesStillWin) {
    GameObject* o = nullptr;
    load([&](Scene& s) { o = &ball(s, "o", {0, 0}, 0.5f); });
    auto* rb = o->getComponent<Rigidbody>();
    rb->setInterpolate(true);
    rb->setVelocity({6, 0});
    // At 60 frames a second one frame in six holds no physics step; the shown position
    // still moves forward every frame (once the first step has run), never ahead of the body.
    engine.frame(1.0 / 60.0);
    engine.frame(1.0 / 60.0);
    float last = o->position().x;
    for (int i = 0; i < 30; ++i) {
        engine.frame(1.0 / 60.0);
        EXPECT_GT(o->position().x, last) << "frame " << i;
        EXPECT_LE(o->position().x, rb->position().x + 1e-5f);
        EXPECT_GT(o->position().x, rb->position().x - 6.0f * Time::kPhysicsStep - 1e-4f);
        last = o->position().x;
    }
    // Turning the object by hand does not pull the body back to the shown position.
    Vec2 body = rb->position();
    o->setRotation(45.0f);
    EXPECT_EQ(rb->position(), body);
    EXPECT_NEAR(rb->rotation(), 45.0f, 1e-4f);
    // Moving it by hand is a jump: shown and body agree at once and after the next frame.
    o->setPosition({-3, 2});
    EXPECT_EQ(rb->position(), (Vec2{-3, 2}));
    rb->setVelocity({0, 0});
    engine.frame(1.0 / 60.0);
    EXPECT_NEAR(o->position().x, -3.0f, 1e-5f);
    EXPECT_NEAR(o->position().y, 2.0f, 1e-5f);
}

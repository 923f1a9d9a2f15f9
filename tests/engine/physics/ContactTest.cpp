// Contact rules: which hooks run, how often, in what order, and what survives hooks that
// change the world.
#include "PhysicsFixture.h"

using namespace testphys;

namespace {

// Stages overlaps and collisions between simple boxes and balls, steps the world, and compares the
// hook lines written to a shared log with an exact expected list. The log keeps the order in which
// hooks ran, so a comparison checks count and order together. Filtering it by an object's prefix,
// such as "mover.", lets a test fix one object's sequence without tying down how it interleaves
// with others. Tests that loop over cases either build a fresh engine and physics service per case
// or clear the log and reload the scene, so one case's lines do not reach the next.
std::vector<std::string> only(const std::vector<std::string>& v, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : v)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

}  // namespace

TEST_F(PhysicsTest, TriggerEnteredForThreeStepsGivesBeginThreeStaysEndAfterTheStepHooks) {
    GameObject* mover = nullptr;
    load([&](Scene& s) {
        GameObject& zone = box(s, "zone", {0, 0}, {2, 2}, /*trigger=*/true);
        zone.addComponent<HookLog>(log, "zone");
        mover = &ball(s, "mover", {10, 0}, 0.25f);
        mover->addComponent<HookLog>(log, "mover", /*steps=*/true);
    });
    step();
    // The first step ran with the mover far outside the zone, which spans -1 to 1, and so logged a
    // bare step line. The four steps from here give one begin and three stays.
    mover->setPosition({0, 0});
    step(4);
    mover->setPosition({10, 0});
    // The first of these steps reports the end; the second shows that nothing follows it.
    step(2);

    EXPECT_EQ(only(log, "mover."), (std::vector<std::string>{
        "mover.step",
        "mover.step", "mover.triggerBegin:zone",
        "mover.step", "mover.triggerStay:zone",
        "mover.step", "mover.triggerStay:zone",
        "mover.step", "mover.triggerStay:zone",
        "mover.step", "mover.triggerEnd:zone",
        "mover.step"}));
    EXPECT_EQ(only(log, "zone."), (std::vector<std::string>{
        "zone.triggerBegin:mover", "zone.triggerStay:mover", "zone.triggerStay:mover",
        "zone.triggerStay:mover", "zone.triggerEnd:mover"}));
}

TEST_F(PhysicsTest, SolidContactHeldForThreeStepsGivesBeginThreeStaysEnd) {
    GameObject* mover = nullptr;
    load([&](Scene& s) {
        box(s, "wall", {0, 0}, {1, 4}).addComponent<HookLog>(log, "wall");
        mover = &ball(s, "mover", {10, 0}, 0.5f);
        // The velocity is set again in the step hook, before the step's contacts are told, because
        // the solver takes away the speed towards the wall once they touch.
        auto& h = mover->addComponent<HookLog>(log, "mover", true);
        // Lean on the wall so the contact holds.
        h.onStep = [](HookLog& me) { me.gameObject().getComponent<Rigidbody>()->setVelocity({-1, 0}); };
    });
    step();
    // The wall's face is at x 0.5 and the ball's radius is 0.5, so a centre at 0.99 overlaps the
    // wall by 0.01 and touches it from the first step.
    mover->setPosition({0.99f, 0});
    step(4);
    mover->setPosition({10, 0});
    step();

    EXPECT_EQ(only(log, "mover."), (std::vector<std::string>{
        "mover.step",
        "mover.step", "mover.contactBegin:wall",
        "mover.step", "mover.contactStay:wall",
        "mover.step", "mover.contactStay:wall",
        "mover.step", "mover.contactStay:wall",
        "mover.step", "mover.contactEnd:wall"}));
    // One begin, three stays and one end: the wall hears the same contact as the mover.
    EXPECT_EQ(only(log, "wall.").size(), 5u);
}

TEST_F(PhysicsTest, TriggerHooksOfAStepRunBeforeItsSolidHooks) {
    GameObject* mover = nullptr;
    load([&](Scene& s) {
        // The wall is made before the zone, so telling contacts in creation order would put the
        // solid hook first and fail the test.
        box(s, "wall", {0, 0}, {1, 4});
        box(s, "zone", {1, 0}, {1, 1}, true);
        mover = &ball(s, "mover", {10, 0}, 0.5f);
        mover->addComponent<HookLog>(log, "mover");
    });
    // The ball now covers x 0.49 to 1.49, which reaches both the wall, ending at 0.5, and the
    // zone, from 0.5 to 1.5.
    mover->setPosition({0.99f, 0});
    step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"mover.triggerBegin:zone", "mover.contactBegin:wall",
                                             "mover.triggerStay:zone", "mover.contactStay:wall"}));
}

TEST_F(PhysicsTest, ColliderOnAChildReportsToTheChildAndToTheBodysObject) {
    load([&](Scene& s) {
        box(s, "zone", {0, 0}, {2, 2}, true);
        GameObject& body = s.createObject("body");
        body.setPosition({0.5f, 0});
        // The body's object has no collider of its own, so its log line can come only through the
        // child's collider. The child is told first.
        body.addComponent<Rigidbody>();
        body.addComponent<HookLog>(log, "body");
        GameObject& part = s.createObject("part", &body);
        part.addComponent<Collider>().setCircle(0.2f);
        part.addComponent<HookLog>(log, "part");
    });
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"part.triggerBegin:zone", "body.triggerBegin:zone"}));
}

TEST_F(PhysicsTest, FastBodyDoesNotPassThroughAThinWall) {
    struct Case {
        const char* what;
        BodyType wallType;
        bool bullet;
    };
    // Box2D sweeps a dynamic body against static ones by default, but against another dynamic body
    // only when it is a bullet, hence the flag in the second case.
    for (Case c : {Case{"static wall", BodyType::Static, false}, Case{"heavy dynamic wall, bullet", BodyType::Dynamic, true}}) {
        SCOPED_TRACE(c.what);
        Engine e;
        Physics p;
        p.install(e);
        GameObject* shot = nullptr;
        e.scenes().add(0, [&](Scene& s) {
            GameObject& wall = box(s, "wall", {5, 0}, {0.05f, 4});
            auto& rb = wall.addComponent<Rigidbody>();
            rb.setType(c.wallType);
            // The large mass keeps the hit from shoving the dynamic wall along, which would let
            // the shot drift past x 5 without passing through.
            rb.setMass(1000.0f);
            shot = &ball(s, "shot", {0, 0}, 0.05f);
            shot->getComponent<Rigidbody>()->setBullet(c.bullet);
        });
        e.loadSceneNow(0);
        // At 95 units a second a step of 0.02 s covers 1.9 units. Unhindered, the shot would go
        // from 3.8 to 5.7 in its third step and clear the 0.05 thick wall without ever overlapping
        // it at a step's end.
        shot->getComponent<Rigidbody>()->setVelocity({95, 0});
        for (int i = 0; i < 20; ++i) e.frame(Time::kPhysicsStep);
        EXPECT_LT(shot->position().x, 5.0f);
    }
}

TEST_F(PhysicsTest, LayerTwoIsPassedThroughAndUnseenByDefaultQueries) {
    constexpr int kShotLayer = 8;
    // Switches off this one pair of layers. The probe below stays on its ordinary layer, so it
    // still meets the glass.
    physics.setLayerCollision(kShotLayer, Physics::kPassThroughLayer, false);
    GameObject* shot = nullptr;
    GameObject* glass = nullptr;
    load([&](Scene& s) {
        glass = &box(s, "glass", {3, 0}, {0.5f, 4});
        glass->setLayer(Physics::kPassThroughLayer);
        box(s, "wall", {6, 0}, {0.5f, 4});
        shot = &ball(s, "shot", {0, 0}, 0.1f);
        shot->setLayer(kShotLayer);
        shot->addComponent<HookLog>(log, "shot");
        // A trigger on an ordinary layer still reports layer 2, and passes as any trigger does.
        GameObject& probe = ball(s, "probe", {0, 2}, 0.1f, /*trigger=*/true);
        probe.addComponent<HookLog>(log, "probe");
        probe.getComponent<Rigidbody>()->setVelocity({20, 0});
    });
    shot->getComponent<Rigidbody>()->setVelocity({20, 0});
    // Thirty steps at 0.4 units each would carry the shot 12 units, so ending between 4 and 6
    // means it went through the glass at 3 and was stopped by the wall at 6.
    step(30);

    EXPECT_GT(shot->position().x, 4.0f);
    EXPECT_LT(shot->position().x, 6.0f);
    // It touched the wall behind the glass and never the glass.
    auto shotLog = only(log, "shot.");
    ASSERT_FALSE(shotLog.empty());
    EXPECT_EQ(shotLog[0], "shot.contactBegin:wall");
    for (auto& e : shotLog) EXPECT_EQ(e.find("glass"), std::string::npos) << e;
    EXPECT_EQ(only(log, "probe.")[0], "probe.triggerBegin:glass");

    EXPECT_TRUE(physics.overlapCircle({3, 0}, 0.5f).empty());
    // The same circle finds the glass once the mask includes its layer, so the empty result above
    // comes from the default mask and not from a missing collider.
    auto all = physics.overlapCircle({3, 0}, 0.5f, Physics::kAllLayers);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(&all[0]->gameObject(), glass);
    // The ray is long enough to reach the glass at x 2.75 but ends short of the wall at 5.75, so a
    // hit could only be the glass.
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 4.0f).has_value());
}

TEST_F(PhysicsTest, LeavingTheWorldEndsTheContactOnce) {
    enum class How { DisableCollider, DeactivateObject, DestroyObject };
    for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(how));
        Engine e;
        Physics p;
        p.install(e);
        std::vector<std::string> events;
        GameObject* zone = nullptr;
        e.scenes().add(0, [&](Scene& s) {
            zone = &box(s, "zone", {0, 0}, {2, 2}, true);
            ball(s, "mover", {0, 0}, 0.25f).addComponent<HookLog>(events, "mover");
        });
        e.loadSceneNow(0);
        e.frame(Time::kPhysicsStep);
        e.frame(Time::kPhysicsStep);
        // The change is made between frames, after one begin and one stay have been logged.
        switch (how) {
            case How::DisableCollider: zone->getComponent<Collider>()->setEnabled(false); break;
            case How::DeactivateObject: zone->setActive(false); break;
            case How::DestroyObject: e.scene().destroy(*zone); break;
        }
        // Runs more steps than the end needs, so a repeated end or a late stay would show up in
        // the list.
        for (int i = 0; i < 3; ++i) e.frame(Time::kPhysicsStep);
        std::vector<std::string> expected{"mover.triggerBegin:zone", "mover.triggerStay:zone"};
        // A destroyed object lives until its frame ends, so it stays one more step.
        if (how == How::DestroyObject) expected.push_back("mover.triggerStay:zone");
        expected.push_back("mover.triggerEnd:zone");
        EXPECT_EQ(events, expected);
        EXPECT_EQ(p.touchingCount(), 0u);
    }
}

TEST_F(PhysicsTest, HookThatDestroysTheOtherObjectAndCopiesATemplateIsSafe) {
    Template spark{"spark", [](GameObject& o) { o.addComponent<Collider>().setCircle(0.1f); }};
    // A reference that tests false once its object is gone, so it can be checked after the frame
    // where a plain pointer would dangle.
    ObjectRef victim;
    load([&](Scene& s) {
        auto& h = box(s, "trap", {0, 0}, {2, 2}, true).addComponent<HookLog>(log, "trap");
        // HookLog calls this on the begin alone, so the victim is destroyed and the spark created
        // once, although the second step also reports a stay.
        h.onTrigger = [&](HookLog& me, Collider& other) {
            me.scene().destroy(other.gameObject());
            me.scene().instantiate(spark, other.gameObject().position());
            // Still readable within the frame.
            EXPECT_EQ(other.gameObject().name(), "victim");
        };
        victim = &ball(s, "victim", {0, 0}, 0.25f);
        victim->addComponent<HookLog>(log, "victim");
        // A second contact of the victim in the same step is told in the same step.
        box(s, "zone2", {0, 0}, {1, 1}, true);
    });
    // Two steps in one frame: the victim lives until the frame ends.
    engine.frame(2 * Time::kPhysicsStep);
    EXPECT_FALSE(victim);
    EXPECT_NE(scene().find("spark"), nullptr);
    // The spark appears inside the trap but adds no line: neither has a Rigidbody, so both are
    // static, and Box2D makes no contacts between static bodies.
    EXPECT_EQ(only(log, "trap."), (std::vector<std::string>{"trap.triggerBegin:victim", "trap.triggerStay:victim",
                                                            "trap.triggerEnd:victim"}));
    step(3);
    EXPECT_EQ(physics.touchingCount(), 0u);
}

TEST_F(PhysicsTest, HookThatDisablesAColliderDropsItsLaterEventsAndEndsItAtOnce) {
    load([&](Scene& s) {
        auto& h = box(s, "a_switch", {0, 0}, {2, 2}, true).addComponent<HookLog>(log, "switch");
        h.onTrigger = [](HookLog&, Collider& other) {
            // Runs while the step's events are still being told. The zone's begin for the mover is
            // already due, and is dropped because the collider has left the world by its turn.
            if (other.gameObject().name() == "mover") other.setEnabled(false);
        };
        box(s, "b_zone", {0, 0}, {2, 2}, true).addComponent<HookLog>(log, "zone");
        ball(s, "mover", {0, 0}, 0.25f);
    });
    step(2);
    // The switch hears of the mover first (lower collider serial), disables it; the zone
    // never hears a begin, so it hears no end either; the switch hears its end at once.
    EXPECT_EQ(log, (std::vector<std::string>{"switch.triggerBegin:mover", "switch.triggerEnd:mover"}));
}

TEST_F(PhysicsTest, DisabledComponentsGetNoContactHooks) {
    HookLog* h = nullptr;
    load([&](Scene& s) {
        box(s, "zone", {0, 0}, {2, 2}, true);
        h = &ball(s, "mover", {0, 0}, 0.25f).addComponent<HookLog>(log, "mover");
    });
    h->setEnabled(false);
    step(2);
    EXPECT_TRUE(log.empty());
    h->setEnabled(true);
    step();
    // The contact went on while the component was disabled. On return it hears a stay, and the
    // begin it missed is not replayed.
    EXPECT_EQ(log, (std::vector<std::string>{"mover.triggerStay:zone"}));
}

TEST_F(PhysicsTest, FastTriggerOnABulletBodyReportsWhatItJumpedOver) {
    for (bool bullet : {false, true}) {
        SCOPED_TRACE(bullet ? "bullet body" : "ordinary body");
        Engine e;
        Physics p;
        p.install(e);
        std::vector<std::string> events;
        e.scenes().add(0, [&](Scene& s) {
            // The shot ends its steps at 1.8, 3.6 and 5.4. The target covers 2.7 to 3.1 and the
            // wall 4.975 to 5.025, so both lie between stops and an ordinary body overlaps
            // neither.
            box(s, "wall", {5, 0}, {0.05f, 4});
            GameObject& target = ball(s, "target", {2.9f, 0}, 0.2f);
            target.addComponent<HookLog>(events, "target");
            GameObject& shot = ball(s, "shot", {0, 0}, 0.05f, /*trigger=*/true);
            shot.getComponent<Rigidbody>()->setBullet(bullet);
            shot.getComponent<Rigidbody>()->setVelocity({90, 0});  // 1.8 units a step
            shot.addComponent<HookLog>(events, "shot");
        });
        e.loadSceneNow(0);
        for (int i = 0; i < 6; ++i) e.frame(Time::kPhysicsStep);
        if (bullet)
            EXPECT_EQ(events, (std::vector<std::string>{"shot.triggerBegin:target", "target.triggerBegin:shot",
                                                        "shot.triggerEnd:target", "target.triggerEnd:shot",
                                                        "shot.triggerBegin:wall", "shot.triggerEnd:wall"}));
        else
            EXPECT_TRUE(events.empty());
    }
}

TEST_F(PhysicsTest, AFastTriggerHearsWhatItsPathCrossedInOneStepNearestFirstUpToAWall) {
    // In one step of 1.8 units the shot's path crosses the near post, then the far one (made
    // first, so creation order would tell it first).
    enum class Near { Moving, Wall, WallOnPassThroughLayer };
    // Begins come in order along the path, then the ends. The near post has no HookLog, so its
    // side is absent from the list.
    const std::vector<std::string> both{"shot.triggerBegin:near", "shot.triggerBegin:far", "far.triggerBegin:shot",
                                        "shot.triggerEnd:near",   "shot.triggerEnd:far",   "far.triggerEnd:shot"};
    const std::vector<std::string> nearOnly{"shot.triggerBegin:near", "shot.triggerEnd:near"};
    // A solid static wall on layer 0 ends the path, so the far post is not told. A kinematic post,
    // or a wall on the pass-through layer, lets the path go on.
    for (auto [near, expected] : {std::pair{Near::Moving, both}, std::pair{Near::Wall, nearOnly},
                                  std::pair{Near::WallOnPassThroughLayer, both}}) {
        SCOPED_TRACE(static_cast<int>(near));
        log.clear();
        // The init capture makes a plain copy because C++17 lambdas cannot capture a structured
        // binding by name.
        load([&, near = near](Scene& s) {
            box(s, "far", {1.5f, 0}, {0.05f, 4}).addComponent<HookLog>(log, "far");
            if (near == Near::Moving)
                ball(s, "near", {0.8f, 0}, 0.05f, false, BodyType::Kinematic);
            else
                box(s, "near", {0.8f, 0}, {0.05f, 4}).setLayer(near == Near::Wall ? 0 : Physics::kPassThroughLayer);
            GameObject& shot = ball(s, "shot", {0, 0}, 0.05f, /*trigger=*/true);
            shot.getComponent<Rigidbody>()->setBullet(true);
            shot.getComponent<Rigidbody>()->setVelocity({90, 0});
            shot.addComponent<HookLog>(log, "shot");
        });
        step();
        EXPECT_EQ(log, expected);
    }
}

TEST_F(PhysicsTest, ContactToldAfterTheOtherSideTookItsColliderOutHasNoManifold) {
    // Whichever side hears the begin first disables the mover's collider, which ends the
    // Box2D contact; the side told second must not read the freed contact.
    int told = 0;
    // These starting values are ones the hook should replace, so a second call that never happened
    // cannot look like an empty manifold.
    Vec2 secondNormal{9, 9};
    size_t secondPoints = 99;
    Vec2 firstNormal;
    Collider* moverCollider = nullptr;
    // Each HookLog stores its own copy of this lambda, but the captures are references, so both
    // copies share one counter and the first call is recognised whichever side it comes from.
    auto hook = [&](HookLog&, Contact& c) {
        if (told++ == 0) {
            firstNormal = c.normal();
            moverCollider->setEnabled(false);
        } else {
            secondNormal = c.normal();
            secondPoints = c.points().size();
        }
    };
    load([&](Scene& s) {
        box(s, "wall", {0, 0}, {1, 4}).addComponent<HookLog>(log, "wall").onContact = hook;
        GameObject& mover = ball(s, "mover", {0.99f, 0}, 0.5f);
        mover.addComponent<HookLog>(log, "mover").onContact = hook;
        moverCollider = mover.getComponent<Collider>();
    });
    step(2);
    ASSERT_EQ(told, 2);
    // A real contact normal has length 1, so this shows that the first side did read a live
    // manifold.
    EXPECT_GT(firstNormal.length(), 0.5f);
    EXPECT_EQ(secondNormal, Vec2{});
    EXPECT_EQ(secondPoints, 0u);
}

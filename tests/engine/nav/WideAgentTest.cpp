// A wide agent keeps out of gaps it cannot pass, on a grid of its own.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Builds a wall with a narrow gap in its middle and checks that an agent's clearance decides its
// route: through the gap or round a wall end. The scene callback run by load() sets target, which
// agent() dereferences, so load() has to come first. Agents are then added to the live scene, and
// the tests either query the grids directly or run frames and watch positions.
class WideAgentTest : public ::testing::Test {
protected:
    // A wall along x = 0 from y = -8 to 8 with a 1.2-unit gap at y = 0; the wall ends leave
    // a way round. The target waits on the far side.
    void load() {
        engine.scenes().add(0, [this](Scene& s) {
            for (float sign : {-1.0f, 1.0f}) {
                GameObject& w = s.createObject("wall");
                // Centres at y = -4.1 and 4.1 with boxes 7 high: each piece spans 0.6 to 7.6 from
                // the middle, which leaves the 1.2 gap.
                w.setPosition({0, sign * (0.6f + 3.5f)});
                w.addComponent<Collider>().setBox({0.5f, 7.0f});
            }
            target = &s.createObject("target");
            target->setPosition({5, 0});
        });
        engine.loadSceneNow(0);
    }
    GameObject& agent(Vec2 at, float radius) {
        GameObject& o = engine.scene().createObject("agent");
        o.setPosition(at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setFixedRotation(true);
        o.addComponent<Collider>().setCircle(radius);
        auto& a = o.addComponent<NavAgent>();
        a.speed = 4.0f;
        a.acceleration = 20.0f;
        a.clearance = radius;
        a.target = *target;
        return o;
    }

    WideAgentTest() {
        physics.install(engine);
        nav.install(engine);
    }

    // Declared first, so it is destroyed after the physics and navigation installed in it.
    Engine engine;
    Physics physics;
    Navigation nav{NavGridSettings{0.25f, 0.35f, 1.0f, {-12, -12}, {12, 12}}};
    GameObject* target = nullptr;
};

TEST_F(WideAgentTest, TheGapIsOpenOnTheSharedGridAndClosedOnTheWideOne) {
    load();
    const NavGrid& shared = nav.grid();
    EXPECT_FALSE(shared.blocked(shared.cellAt({0, 0})));
    const NavGrid& wide = nav.grid(0.9f);
    // The gap's middle is 0.6 from either wall end: more than the shared 0.35, less than 0.9.
    EXPECT_TRUE(wide.blocked(wide.cellAt({0, 0})));
    EXPECT_EQ(&nav.grid(0.2f), &nav.grid());  // narrower agents share the grid
}

TEST_F(WideAgentTest, ANarrowAgentTakesTheGapAndAWideOneGoesRound) {
    load();
    struct Case {
        float radius;
        bool roundTheEnd;
    };
    for (Case c : {Case{0.3f, false}, Case{0.9f, true}}) {
        SCOPED_TRACE(c.radius);
        GameObject& a = agent({-5, 0}, c.radius);
        float farthest = 0;
        bool reached = false;
        for (int i = 0; i < 50 * 20 && !reached; ++i) {
            engine.frame(Time::kPhysicsStep);
            farthest = std::max(farthest, std::fabs(a.position().y));
            reached = Vec2::distance(a.position(), target->position()) < 1.0f;
        }
        EXPECT_TRUE(reached);
        // Passing the gap keeps the centre within 0.6 of y = 0, while going round has to clear the
        // wall end at 7.6, so 7.0 tells the two apart.
        EXPECT_EQ(farthest > 7.0f, c.roundTheEnd) << farthest;
        engine.scene().destroy(a);
        engine.frame(Time::kPhysicsStep);
    }
}

}  // namespace

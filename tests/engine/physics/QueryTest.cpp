// Overlap and ray queries: shapes decide, not bounding boxes; order and layers are fixed.
#include "PhysicsFixture.h"

using namespace testphys;

namespace {

// Each test fills a scene inside the load callback, queries physics straight afterwards and checks
// which colliders come back. names turns a hit list into object names, so a missing, extra or
// misplaced collider fails one comparison. An object with two colliders appears twice in such a
// list, and pointer checks then tell the two apart.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject().name());
    return out;
}

}  // namespace

TEST_F(PhysicsTest, OverlapCircleTestsShapesExactly) {
    load([&](Scene& s) {
        box(s, "box", {0, 0}, {2, 2});                       // corner at (1, 1)
        ball(s, "ballFar", {10, 0}, 1.0f);                   // centre 2 from the query at (8, 0)
        box(s, "turned", {0, 10}, {2, 2}).setRotation(45.0f);  // a diamond reaching y = 10 ± 1.414
    });
    struct Case {
        const char* what;
        Vec2 center;
        float radius;
        std::vector<std::string> expected;
    };
    // From (1.6, 1.6) the box's corner is 0.85 away, inside 0.9; from (1.7, 1.7) it is 0.99 away,
    // though the circle's bounding box still overlaps. ballFar's edge is 1 from the query: 1.2
    // reaches it, 0.95 does not. (1.3, 11.3) lies within the diamond's bounding box but 0.84 from
    // its slanted side. The tip at y = 11.414 is 0.19 from 11.6. A zero radius finds nothing, even
    // at the centre of a box.
    const Case cases[] = {
        {"circle touching only the box's corner", {1.6f, 1.6f}, 0.9f, {"box"}},
        {"circle whose bounding box alone overlaps the box", {1.7f, 1.7f}, 0.9f, {}},
        {"body centre outside, collider inside", {8.0f, 0.0f}, 1.2f, {"ballFar"}},
        {"body centre outside, collider just out of reach", {8.0f, 0.0f}, 0.95f, {}},
        {"turned box seen by its turned shape", {1.3f, 11.3f}, 0.3f, {}},
        {"turned box's tip", {0.0f, 11.6f}, 0.3f, {"turned"}},
        {"zero radius", {0, 0}, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(physics.overlapCircle(c.center, c.radius)), c.expected);
    }
}

TEST_F(PhysicsTest, OverlapCircleReturnsEachColliderOnceInObjectOrder) {
    Collider* first = nullptr;
    Collider* second = nullptr;
    load([&](Scene& s) {
        box(s, "later", {0.5f, 0}, {0.5f, 0.5f});
        GameObject& two = s.createObject("two");
        two.addComponent<Rigidbody>();
        first = &two.addComponent<Collider>();
        first->setCircle(0.3f, {-0.5f, 0});
        second = &two.addComponent<Collider>();
        second->setTrigger(true);  // triggers are found too
        second->setBox({0.4f, 0.4f}, {0.5f, 0});
        GameObject& off = box(s, "off", {0, 0}, {1, 1});
        // This collider covers the query's centre, so only its being disabled keeps the count at
        // three.
        off.getComponent<Collider>()->setEnabled(false);
    });
    auto hits = physics.overlapCircle({0, 0}, 2.0f);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"later", "two", "two"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1], first);
    EXPECT_EQ(hits[2], second);
    // The same answer every time.
    EXPECT_EQ(physics.overlapCircle({0, 0}, 2.0f), hits);
}

TEST_F(PhysicsTest, OverlapSeesAnObjectMovedSinceTheLastStep) {
    GameObject* o = nullptr;
    load([&](Scene& s) { o = &box(s, "o", {0, 0}, {1, 1}); });
    // No step follows the move, so the query itself must pick up the new position and forget the
    // old one.
    o->setPosition({20, 0});
    EXPECT_TRUE(physics.overlapCircle({0, 0}, 1.0f).empty());
    EXPECT_EQ(physics.overlapCircle({20, 0}, 1.0f).size(), 1u);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnItsLayers) {
    load([&](Scene& s) {
        box(s, "near", {3, 0}, {1, 1});
        box(s, "far", {6, 0}, {1, 1});
        box(s, "zone", {1, 0}, {0.5f, 0.5f}, true);
    });
    // The trigger is 0.5 wide around x = 1, so the ray enters it at 0.75.
    auto hit = physics.raycast({0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "zone");
    EXPECT_NEAR(hit->distance, 0.75f, 1e-4f);

    // With triggers left out the ray passes the zone and stops at 3 - 0.5 = 2.5; the normal points
    // back towards the ray's start.
    hit = physics.raycast({0, 0}, {1, 0}, 10.0f, Physics::kDefaultQueryMask, /*hitTriggers=*/false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);

    // A reach of 2 ends before the face at 2.5, and a ray straight up misses all three boxes.
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 2.0f, Physics::kDefaultQueryMask, false));
    EXPECT_FALSE(physics.raycast({0, 0}, {0, 1}, 10.0f));
}

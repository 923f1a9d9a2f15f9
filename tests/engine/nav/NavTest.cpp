// Path-finding: the grid from walls, the shared flow field, and agents that follow it.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstring>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kAgentLayer = 8;

class NavTest : public ::testing::Test {
protected:
    void load(std::function<void(Scene&)> build) {
        engine.scenes().add(0, std::move(build));
        engine.loadSceneNow(0);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kPhysicsStep);
    }
    static GameObject& wall(Scene& s, Vec2 from, Vec2 to) {  // an axis-aligned wall 0.5 thick
        GameObject& o = s.createObject("wall");
        o.setPosition((from + to) * 0.5f);
        Vec2 d = to - from;
        o.addComponent<Collider>().setBox({std::fabs(d.x) + 0.5f, std::fabs(d.y) + 0.5f});
        return o;
    }
    static GameObject& agent(Scene& s, Vec2 at, GameObject& target, float speed = 4.0f) {
        GameObject& o = s.createObject("agent");
        o.setPosition(at);
        o.setLayer(kAgentLayer);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setFixedRotation(true);
        o.addComponent<Collider>().setCircle(0.3f);
        auto& a = o.addComponent<NavAgent>();
        a.speed = speed;
        a.acceleration = 20.0f;
        a.target = target;
        return o;
    }
    // A cup around (0, 0) open toward -x; the target waits behind its bottom.
    void cupScene(Scene& s) {
        wall(s, {2, -3}, {2, 3});
        wall(s, {-2, 3}, {2, 3});
        wall(s, {-2, -3}, {2, -3});
        target = &s.createObject("target");
        target->setPosition({6, 0});
    }

    NavTest() {
        physics.install(engine);
        nav.install(engine);
    }

    Engine engine;
    Physics physics;
    Navigation nav{NavGridSettings{0.5f, 0.35f, 1.0f, {-10, -10}, {10, 10}}};
    GameObject* target = nullptr;
};

TEST_F(NavTest, AgentReachesATargetBehindAUShapedWall) {
    GameObject* a = nullptr;
    load([&](Scene& s) {
        cupScene(s);
        a = &agent(s, {0, 0}, *target);
    });
    float best = 1e9f;
    for (int i = 0; i < 500 && best > 0.3f; ++i) {
        step();
        best = std::min(best, Vec2::distance(a->position(), target->position()));
    }
    EXPECT_LE(best, 0.3f);
    EXPECT_EQ(nav.fieldBuilds(), 1u);  // the target never moved
}

TEST_F(NavTest, WithoutTheGridAnAgentStallsInTheCup) {
    // The control for the test above: heading straight, the cup holds the agent.
    engine.provide<Navigation>(nullptr);
    GameObject* a = nullptr;
    load([&](Scene& s) {
        cupScene(s);
        a = &agent(s, {0, 0}, *target);
    });
    step(500);
    EXPECT_LT(a->position().x, 2.0f);
}

TEST_F(NavTest, SwitchedOffAgentLeavesItsBodyAlone) {
    GameObject* a = nullptr;
    load([&](Scene& s) {
        cupScene(s);
        a = &agent(s, {-5, 0}, *target);
    });
    auto* agentC = a->getComponent<NavAgent>();
    agentC->setEnabled(false);
    step(50);
    EXPECT_EQ(a->position(), (Vec2{-5, 0}));

    // Whatever the game does with the body stands.
    a->getComponent<Rigidbody>()->setVelocity({0, 1});
    step(50);
    EXPECT_NEAR(a->position().x, -5.0f, 1e-4f);
    EXPECT_NEAR(a->position().y, 1.0f, 1e-3f);

    agentC->setEnabled(true);
    step(20);
    EXPECT_GT(Vec2::distance(a->position(), {-5, 1}), 0.5f);
}

TEST_F(NavTest, OneFieldPerTargetRebuiltOnlyWhenTheTargetGoesFarOrOutOfSightOfWhereItLeads) {
    NavGridSettings settings = nav.settings();
    settings.fieldSlack = 2.0f;
    nav.setSettings(settings);
    load([&](Scene& s) {
        cupScene(s);
        target->setPosition({6.1f, 0.1f});
        for (int i = 0; i < 5; ++i) agent(s, {-5, -2.0f + i}, *target);
    });
    step(10);
    EXPECT_EQ(nav.fieldBuilds(), 1u);
    const int leadsTo = nav.grid().cellAt({6.1f, 0.1f});
    EXPECT_EQ(nav.fieldFor(*target).targetCell(), leadsTo);
    // Cells are 0.5 units; the field leads to the cell of (6.1, 0.1) until one of these builds it again.
    const struct {
        Vec2 at;
        bool builds;
        const char* why;
    } moves[] = {
        {{6.3f, 0.4f}, false, "the same cell"},
        {{6.6f, 0.4f}, false, "the next cell"},
        {{7.9f, 0.4f}, false, "1.5 units on, in sight"},
        {{8.6f, 0.4f}, true, "2.5 units on"},
        {{2.9f, 0.1f}, true, "back beside the cup, far from 8.6"},
        {{1.1f, 0.1f}, true, "1.5 units from there, but inside the cup behind its wall"},
        {{1.2f, 1.2f}, false, "inside the cup, in sight"},
    };
    uint64_t builds = nav.fieldBuilds();
    for (const auto& m : moves) {
        SCOPED_TRACE(m.why);
        target->setPosition(m.at);
        const FlowField& field = nav.fieldFor(*target);
        builds += m.builds ? 1 : 0;
        EXPECT_EQ(nav.fieldBuilds(), builds);
        if (m.builds) {
            EXPECT_EQ(field.targetCell(), nav.grid().cellAt(m.at));
        }
        // Wherever it leads, the target is in plain sight of that cell.
        EXPECT_TRUE(nav.grid().lineClear(nav.grid().cellCenter(field.targetCell()), m.at));
    }
}

TEST_F(NavTest, GridFollowsTheWalls) {
    GameObject* gate = nullptr;
    load([&](Scene& s) {
        cupScene(s);
        gate = &wall(s, {-2, -3}, {-2, 3});  // closes the cup
    });
    const NavGrid& g = nav.grid();
    EXPECT_TRUE(g.blocked(g.cellAt({2, 0})));
    EXPECT_FALSE(g.blocked(g.cellAt({0, 0})));
    EXPECT_TRUE(g.findPath({0, 0}, {6, 0}).empty());

    gate->setActive(false);
    auto path = nav.grid().findPath({0, 0}, {6, 0});
    ASSERT_FALSE(path.empty());
    for (Vec2 p : path) EXPECT_FALSE(nav.grid().blocked(nav.grid().cellAt(p)));
    EXPECT_EQ(nav.gridBuilds(), 2u);
    EXPECT_FALSE(nav.grid().lineClear({0, 0}, {6, 0}));
    EXPECT_TRUE(nav.grid().lineClear({-5, -5}, {5, -5}));
}

TEST_F(NavTest, AnAgentInAPassageNarrowerThanTheClearanceComesOutAlongItNotTowardGroundBeyondAWall) {
    // A room whose top passage (0.75 wide, under the room's top wall) is all wall margin on
    // the grid; the open ground nearest by cells lies above the top wall, outside the room.
    GameObject* a = nullptr;
    load([&](Scene& s) {
        wall(s, {-8, 3.1f}, {8, 3.1f});
        wall(s, {-8, -6}, {-8, 3.1f});
        wall(s, {8, -6}, {8, 3.1f});
        wall(s, {-8, -6}, {8, -6});
        GameObject& block = s.createObject("block");
        block.setPosition({0, 1.35f});
        block.addComponent<Collider>().setBox({12, 1.5f});
        target = &s.createObject("target");
        target->setPosition({0, -3});
        a = &agent(s, {0, 2.45f}, *target);
    });
    const NavGrid& g = nav.grid();
    const int inPassage = g.cellAt({0, 2.45f});
    ASSERT_TRUE(g.blocked(inPassage));
    EXPECT_FALSE(g.solid(inPassage));
    EXPECT_TRUE(g.solid(g.cellAt({0, 3.1f})));
    EXPECT_LT(g.cellCenter(g.nearestOpen(inPassage)).y, 3.1f) << "not above the wall";
    float best = 1e9f;
    for (int i = 0; i < 1000 && best > 0.5f; ++i) {
        step();
        best = std::min(best, Vec2::distance(a->position(), target->position()));
    }
    EXPECT_LE(best, 0.5f);
}

TEST_F(NavTest, AnAgentInAPocketTheFieldDoesNotReachMakesForGroundItDoes) {
    // A closed room but for a gap that fits the agent and is narrower than the clearance: the
    // field stays outside, and heading straight for the target would hold the agent against
    // the far wall.
    GameObject* a = nullptr;
    load([&](Scene& s) {
        auto box = [&](Vec2 at, Vec2 size) {
            GameObject& w = s.createObject("wall");
            w.setPosition(at);
            w.addComponent<Collider>().setBox(size);
        };
        box({2.5f, 0}, {1, 7});
        box({0, 3.5f}, {6, 1});
        box({0, -3.5f}, {6, 1});
        box({-2.5f, 2.17f}, {1, 3.66f});
        box({-2.5f, -2.17f}, {1, 3.66f});
        target = &s.createObject("target");
        target->setPosition({6, 0});
        a = &agent(s, {0, 0}, *target);
        a->getComponent<Collider>()->setCircle(0.25f);
    });
    ASSERT_TRUE(nav.grid().blocked(nav.grid().cellAt({-2.5f, 0.1f}))) << "the gap";
    float best = 1e9f;
    for (int i = 0; i < 1000 && best > 0.5f; ++i) {
        step();
        best = std::min(best, Vec2::distance(a->position(), target->position()));
    }
    EXPECT_LE(best, 0.5f);
}

TEST_F(NavTest, FiveHundredAgentsInAHundredByHundredLevelAllReachThePlayer) {
    nav.setSettings(NavGridSettings{1.0f, 0.35f, 0.0f, {0, 0}, {100, 100}});
    physics.setLayerCollision(kAgentLayer, kAgentLayer, false);
    std::vector<GameObject*> agents;
    GameObject* player = nullptr;
    load([&](Scene& s) {
        wall(s, {0, 0}, {100, 0});
        wall(s, {0, 100}, {100, 100});
        wall(s, {0, 0}, {0, 100});
        wall(s, {100, 0}, {100, 100});
        // Long walls with gaps at alternate ends: a zig-zag maze between the agents and the player.
        for (int i = 1; i <= 4; ++i) {
            float y = 20.0f * i;
            if (i % 2) wall(s, {0, y}, {85, y});
            else wall(s, {15, y}, {100, y});
        }
        player = &s.createObject("player");
        player->setPosition({50, 90});
        auto& rb = player->addComponent<Rigidbody>();
        rb.setType(BodyType::Static);
        player->addComponent<Collider>().setCircle(0.4f);
        for (int i = 0; i < 500; ++i) {
            Vec2 at{3.0f + (i % 50) * 1.9f, 3.0f + (i / 50) * 1.5f};
            agents.push_back(&agent(s, at, *player, 8.0f));
        }
    });
    std::vector<bool> reached(agents.size(), false);
    size_t count = 0;
    for (int i = 0; i < 3000 && count < agents.size(); ++i) {
        step();
        for (size_t k = 0; k < agents.size(); ++k)
            if (!reached[k] && Vec2::distance(agents[k]->position(), player->position()) < 1.0f) {
                reached[k] = true;
                ++count;
            }
    }
    EXPECT_EQ(count, agents.size());
    EXPECT_EQ(nav.fieldBuilds(), 1u);
}

}  // namespace

namespace {

// The field as a plain heap-ordered Dijkstra over the grid's own rules (8 moves, no corner
// cutting) finds it: what the fast build must match to the bit.
void referenceField(const NavGrid& g, int target, std::vector<float>& cost, std::vector<int>& next) {
    const float inf = std::numeric_limits<float>::infinity();
    cost.assign(g.cellCount(), inf);
    next.assign(g.cellCount(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[target] = 0.0f;
    open.push({0.0f, target});
    auto isOpen = [&](int x, int y) { return x >= 0 && y >= 0 && x < g.width() && y < g.height() && !g.blocked(y * g.width() + x); };
    while (!open.empty()) {
        auto [f, cell] = open.top();
        open.pop();
        if (f > cost[cell]) continue;
        const int x = cell % g.width(), y = cell / g.width();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !isOpen(x + dx, y + dy)) continue;
                if (dx != 0 && dy != 0 && (!isOpen(x + dx, y) || !isOpen(x, y + dy))) continue;
                const int nb = (y + dy) * g.width() + x + dx;
                const float c = f + (dx != 0 && dy != 0 ? 1.41421356f : 1.0f);
                if (c < cost[nb]) {
                    cost[nb] = c;
                    next[nb] = cell;
                    open.push({c, nb});
                }
            }
    }
    // A blocked cell leads to its cheapest open neighbour, the first in row order on a tie.
    for (int cell = 0; cell < g.cellCount(); ++cell) {
        if (!g.blocked(cell)) continue;
        const int x = cell % g.width(), y = cell / g.width();
        float best = inf;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (isOpen(x + dx, y + dy) && cost[(y + dy) * g.width() + x + dx] < best) {
                    best = cost[(y + dy) * g.width() + x + dx];
                    next[cell] = (y + dy) * g.width() + x + dx;
                }
    }
}

void addWall(b2World& world, Vec2 centre, Vec2 half) {
    b2BodyDef bd;
    bd.position = b2Vec2(centre.x, centre.y);
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    world.CreateBody(&bd)->CreateFixture(&box, 0.0f);
}

// A 40 x 40 level walled round, with two long walls across it and a short one making a pocket.
void buildWalledLevel(b2World& world) {
    addWall(world, {20, 0}, {20.25f, 0.25f});
    addWall(world, {20, 40}, {20.25f, 0.25f});
    addWall(world, {0, 20}, {0.25f, 20.25f});
    addWall(world, {40, 20}, {0.25f, 20.25f});
    addWall(world, {15, 12}, {15, 0.25f});
    addWall(world, {25, 25}, {15, 0.25f});
    addWall(world, {10, 32}, {0.25f, 6});
}

}  // namespace

// Targets in open ground, in a corner, beside a wall, in a pocket and inside a wall; every
// cell compared, the blocked ones the field leads out of walls included.
TEST(FlowFieldTest, TheFieldIsTheSameToTheBitAsAHeapOrderedSearch) {
    b2World world(b2Vec2(0, 0));
    buildWalledLevel(world);
    addWall(world, {30, 33}, {4, 4});
    NavGrid grid;
    grid.build(world, NavGridSettings{0.5f, 0.3f, 1.0f, {0, 0}, {40, 40}});
    ASSERT_EQ(grid.width(), 80);
    const Vec2 targets[] = {{20, 20}, {1, 1}, {39, 39}, {15, 12.6f}, {5, 36}, {30, 33}, {20, 5}};
    for (Vec2 t : targets) {
        SCOPED_TRACE(testing::Message() << t.x << ", " << t.y);
        const int target = grid.nearestOpen(grid.cellAt(t));
        std::vector<float> cost;
        std::vector<int> next;
        referenceField(grid, target, cost, next);
        FlowField field;
        field.build(grid, target);
        int differ = 0;
        for (int c = 0; c < grid.cellCount(); ++c) {
            const float fast = field.cost(c);
            if (std::memcmp(&cost[c], &fast, sizeof(float)) != 0 || next[c] != field.next(c)) ++differ;
        }
        EXPECT_EQ(differ, 0);
    }
}

// Agents all over a walled level that cannot see the target: each heads for a cell on its own
// cell's way along the field, the first step or further while that cell's centre sees it, and
// every agent in one cell heads for the same one.
TEST(TargetFieldTest, AnAgentOutOfSightHeadsAlongTheFieldAsFarAsItsCellSees) {
    b2World world(b2Vec2(0, 0));
    buildWalledLevel(world);
    NavGrid grid;
    grid.build(world, NavGridSettings{0.5f, 0.3f, 1.0f, {0, 0}, {40, 40}});
    const Vec2 goal{20, 20};
    TargetField field;
    ASSERT_TRUE(field.aimAt(grid, goal, 1.0f));
    const FlowField& f = field.field();
    int outOfSight = 0, lookedAhead = 0;
    for (float y = 0.6f; y < 40.0f; y += 1.3f)
        for (float x = 0.6f; x < 40.0f; x += 1.3f) {
            const Vec2 p{x, y};
            const Vec2 w = field.waypoint(grid, p, goal);
            if (grid.lineClear(p, goal)) {
                EXPECT_EQ(w, goal);
                continue;
            }
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            ++outOfSight;
            const int c = grid.cellAt(p);
            if (f.next(c) < 0) continue;  // cut off, or at the field's own cell
            // On the cell's way, at most five steps on; past the first only where the cell sees it.
            int n = f.next(c), steps = 1;
            while (grid.cellCenter(n) != w && steps < 5 && f.next(n) >= 0) {
                n = f.next(n);
                ++steps;
            }
            ASSERT_EQ(grid.cellCenter(n), w);
            if (steps > 1) {
                ++lookedAhead;
                EXPECT_TRUE(grid.lineClear(grid.cellCenter(c), w));
            }
            EXPECT_LT(f.cost(n), f.cost(c));
            // Another point of the same cell that cannot see the goal either goes the same way.
            const Vec2 q = grid.cellCenter(c);
            if (!grid.lineClear(q, goal)) {
                EXPECT_EQ(field.waypoint(grid, q, goal), w);
            }
        }
    EXPECT_GT(outOfSight, 200);
    EXPECT_GT(lookedAhead, 100);
}

// One blocked cell, (10, 10) of a 1-unit grid over (0, 0) to (20, 20); each line's answer.
TEST(NavGridTest, LineChecksLookAtEveryCellTheSegmentCrosses) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef bd;
    bd.position = b2Vec2(10.5f, 10.5f);
    b2PolygonShape box;
    box.SetAsBox(0.01f, 0.01f);
    world.CreateBody(&bd)->CreateFixture(&box, 0.0f);
    NavGrid grid;
    grid.build(world, NavGridSettings{1.0f, 0.3f, 0.0f, {0, 0}, {20, 20}});
    ASSERT_TRUE(grid.blocked(grid.cellAt({10.5f, 10.5f})));
    ASSERT_FALSE(grid.blocked(grid.cellAt({11.5f, 11.5f})));
    struct Case {
        Vec2 a, b;
        bool clear;
    };
    const Case cases[] = {
        {{2.5f, 2.5f}, {4.5f, 3.5f}, true},        // short, far from the wall
        {{1.5f, 16.5f}, {16.5f, 1.5f}, true},      // long, passing the wall by
        {{1.5f, 18.5f}, {18.5f, 1.5f}, false},     // through the corner of the blocked cell
        {{2.5f, 10.5f}, {18.5f, 10.7f}, false},    // through it
        {{10.5f, 2.5f}, {10.6f, 18.5f}, false},    // through it, steep
        {{2.5f, 2.5f}, {10.5f, 10.5f}, false},     // ending in it
        {{10.5f, 10.5f}, {2.5f, 2.5f}, false},     // starting in it
        {{9.5f, 11.5f}, {11.5f, 9.5f}, false},     // a diagonal through the blocked cell's middle
        {{10.5f, 11.5f}, {11.5f, 12.5f}, true},    // a diagonal step beside it
        {{9.5f, 11.5f}, {10.5f, 12.5f}, true},     // the same, on the other side
        {{11.5f, 11.5f}, {12.5f, 10.5f}, true},    // through the corner of two open cells
        {{11.0f, 10.0f}, {12.0f, 11.0f}, true},    // along the corner grid line, clear of it
        {{10.0f, 12.0f}, {11.0f, 11.0f}, false},   // a corner beside the blocked cell
        {{-5.0f, 10.5f}, {-1.0f, 10.5f}, true},    // off the grid: no walls known
        {{-5.0f, 10.5f}, {25.0f, 10.5f}, false},   // across the grid and the wall
        {{-5.0f, -5.0f}, {25.0f, -4.0f}, true},    // below the grid the whole way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << ", " << c.a.y << ") to (" << c.b.x << ", " << c.b.y << ")");
        EXPECT_EQ(grid.lineClear(c.a, c.b), c.clear);
    }
}

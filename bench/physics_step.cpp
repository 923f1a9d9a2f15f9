// One physics step of the whole engine (agents, physics, contact dispatch) against a bare
// Box2D world doing the same motion, plus the flow field's rebuild against per-agent A*.
// Each figure is printed on a line of its own, "name: value", for scripts to read.
//
//   physics_step                 all figures
//   physics_step --quick         fewer steps, for a smoke run
//   physics_step --agents 250,1000,4000   the step at these agent counts (250 to 4,000)
//   physics_step --counted engine|bare --agents N   steps one world only, counting
//       instructions under callgrind for the steps alone (bench/instructions.sh runs it)
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kArena = 100.0f;
constexpr float kAgentRadius = 0.3f;
constexpr float kSpeed = 4.0f;
constexpr float kAccel = 20.0f;
constexpr float kStep = Time::kPhysicsStep;
// The steps --counted counts (bench/instructions.sh divides by the same number).
constexpr int kCountedFrom = 301;
constexpr int kCountedSteps = 100;

struct WallBox {
    Vec2 center, half;
};

// A walled arena with long inner walls that leave gaps at alternate ends.
std::vector<WallBox> arenaWalls() {
    std::vector<WallBox> w;
    const float t = 0.25f;
    w.push_back({{kArena / 2, 0}, {kArena / 2 + t, t}});
    w.push_back({{kArena / 2, kArena}, {kArena / 2 + t, t}});
    w.push_back({{0, kArena / 2}, {t, kArena / 2 + t}});
    w.push_back({{kArena, kArena / 2}, {t, kArena / 2 + t}});
    w.push_back({{40, 30}, {40, t}});
    w.push_back({{60, 60}, {40, t}});
    w.push_back({{50, 80}, {t, 10}});
    return w;
}

Vec2 agentStart(int i, int n) {
    int cols = static_cast<int>(std::ceil(std::sqrt(n * 3.0)));
    float dx = 90.0f / cols;
    return {5.0f + (i % cols) * dx, 3.0f + (i / cols) * 0.8f};
}

// The target walks a circle in the top part of the arena.
Vec2 targetAt(int step) {
    float a = step * kStep * 0.15f;
    return {50.0f + 25.0f * std::cos(a), 80.0f + 10.0f * std::sin(a)};
}

NavGridSettings gridSettings(float cell) {
    NavGridSettings s;
    s.cellSize = cell;
    s.clearance = kAgentRadius;
    s.boundsMin = {0, 0};
    s.boundsMax = {kArena, kArena};
    return s;
}

// The steering NavAgent and Navigation do, written against the grid alone.

Vec2 steer(Vec2 v, Vec2 p, Vec2 aim) {
    Vec2 desired = (aim - p).normalized() * kSpeed;
    Vec2 dv = desired - v;
    float maxDv = kAccel * kStep;
    if (dv.length() > maxDv) dv = dv.normalized() * maxDv;
    return v + dv;
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Mean milliseconds per step over `count` steps.
template <class Sim>
double timeChunk(Sim& sim, int count) {
    auto t0 = Clock::now();
    for (int i = 0; i < count; ++i) sim.step();
    return msSince(t0) / count;
}

// --- the engine -------------------------------------------------------------------------

class Walker final : public Component {
public:
    void onPhysicsStep() override { gameObject().setPosition(targetAt(++step_)); }

private:
    int step_ = 0;
};

struct EngineSim {
    EngineSim() {
        physics.install(engine);
        nav.install(engine);
    }
    Engine engine;
    Physics physics;
    Navigation nav{gridSettings(1.0f)};
    void step() { engine.frame(kStep); }
};

std::unique_ptr<EngineSim> engineSim(int n) {
    auto sim = std::make_unique<EngineSim>();
    Engine& engine = sim->engine;
    engine.scenes().add(0, [n](Scene& s) {
        for (const WallBox& w : arenaWalls()) {
            GameObject& o = s.createObject("wall");
            o.setPosition(w.center);
            o.addComponent<Collider>().setBox(w.half * 2.0f);
        }
        GameObject& target = s.createObject("target");
        target.setPosition(targetAt(0));
        target.addComponent<Walker>();
        for (int i = 0; i < n; ++i) {
            GameObject& o = s.createObject("agent");
            o.setPosition(agentStart(i, n));
            auto& rb = o.addComponent<Rigidbody>();
            rb.setFixedRotation(true);
            o.addComponent<Collider>().setCircle(kAgentRadius);
            auto& a = o.addComponent<NavAgent>();
            a.speed = kSpeed;
            a.acceleration = kAccel;
            a.target = target;
        }
    });
    engine.loadSceneNow(0);
    return sim;
}

// --- the bare world ---------------------------------------------------------------------

struct BareSim {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bodies;
    std::vector<Vec2> vel;
    NavGrid grid;
    TargetField field;
    int stepNo = 0;

    void step() {
        Vec2 target = targetAt(++stepNo);
        // As Navigation: the field is aimed when the first agent of the step cannot see the
        // target.
        bool aimed = false;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const b2Vec2& bp = bodies[i]->GetPosition();
            Vec2 p{bp.x, bp.y};
            Vec2 aim = target;
            if (!grid.lineClear(p, target)) {
                if (!aimed) field.aimAt(grid, target, gridSettings(1.0f).fieldSlack);
                aimed = true;
                aim = field.alongField(grid, p, target);
            }
            vel[i] = steer(vel[i], p, aim);
            bodies[i]->SetLinearVelocity(b2Vec2(vel[i].x, vel[i].y));
        }
        world.Step(kStep, Physics::kVelocityIterations, Physics::kPositionIterations);
    }
};

// The arena's walls as plain static Box2D boxes (friction as the engine's default collider).
void addBareWalls(b2World& world) {
    for (const WallBox& w : arenaWalls()) {
        b2BodyDef bd;
        bd.position = b2Vec2(w.center.x, w.center.y);
        b2Body* b = world.CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(w.half.x, w.half.y);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
    }
}

std::unique_ptr<BareSim> bareSim(int n) {
    auto sim = std::make_unique<BareSim>();
    b2World& world = sim->world;
    world.SetAllowSleeping(false);
    // As the engine's world: its agents are too slow to need continuous collision.
    world.SetContinuousPhysics(false);
    addBareWalls(world);
    sim->vel.assign(n, Vec2{});
    for (int i = 0; i < n; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        Vec2 p = agentStart(i, n);
        bd.position = b2Vec2(p.x, p.y);
        bd.fixedRotation = true;
        bd.allowSleep = false;
        b2Body* b = world.CreateBody(&bd);
        b2CircleShape c;
        c.m_radius = kAgentRadius;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
        b2MassData md;
        b->GetMassData(&md);
        md.mass = 1.0f;
        b->SetMassData(&md);
        sim->bodies.push_back(b);
    }
    sim->grid.build(world, gridSettings(1.0f));
    return sim;
}

// --- flow field against A* --------------------------------------------------------------

void pathFigures(int agents, int rounds) {
    b2World world(b2Vec2(0, 0));
    addBareWalls(world);
    NavGrid grid;
    grid.build(world, gridSettings(0.5f));
    std::printf("grid %dx%d\n", grid.width(), grid.height());

    FlowField field;
    auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r) field.build(grid, grid.nearestOpen(grid.cellAt(targetAt(r * 40))));
    double rebuild = msSince(t0) / rounds;
    std::printf("flowfield rebuild %dx%d: %.3f ms\n", grid.width(), grid.height(), rebuild);

    std::vector<Vec2> starts;
    for (int i = 0; i < agents; ++i) starts.push_back(agentStart(i, agents));
    Vec2 goal = targetAt(0);
    t0 = Clock::now();
    size_t steps = 0;
    for (const Vec2& s : starts) steps += grid.findPath(s, goal).size();
    double astar = msSince(t0);
    std::printf("astar per-agent N=%d %dx%d: %.3f ms\n", agents, grid.width(), grid.height(), astar);

    t0 = Clock::now();
    field.build(grid, grid.nearestOpen(grid.cellAt(goal)));
    Vec2 sum;
    for (const Vec2& s : starts) sum += followField(grid, field, s, goal);
    double shared = msSince(t0);
    std::printf("flowfield shared N=%d %dx%d: %.3f ms\n", agents, grid.width(), grid.height(), shared);
    std::printf("path ratio astar/flowfield N=%d: %.2f\n", agents, astar / shared);
    if (steps == 0 || sum.x == 12345.0f) std::printf("(no paths found)\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    std::vector<int> counts{500, 2000};
    const char* counted = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--counted") == 0 && i + 1 < argc) {
            counted = argv[++i];
        } else if (std::strcmp(argv[i], "--agents") == 0 && i + 1 < argc) {
            counts.clear();
            for (const char* p = argv[++i]; *p;) {
                char* end = nullptr;
                long v = std::strtol(p, &end, 10);
                if (end == p || v < 250 || v > 4000) {
                    std::fprintf(stderr, "physics_step: --agents takes counts from 250 to 4000, like 250,1000,4000\n");
                    return 2;
                }
                counts.push_back(static_cast<int>(v));
                p = *end == ',' ? end + 1 : end;
            }
        } else {
            std::fprintf(stderr, "usage: physics_step [--quick] [--agents N,N,...]\n");
            return 2;
        }
    }
    const int warmup = quick ? 20 : 100;
    const int chunk = quick ? 20 : 50;
    const int chunks = quick ? 1 : 6;
    if (counted) {
        // Steps 301 to 400, once the crowd has formed against the walls and contacts are
        // many; the steps before are run outside the count.
        const int n = counts.front();
        auto run = [&](auto sim) {
            for (int i = 0; i < kCountedFrom - 1; ++i) sim->step();
            CALLGRIND_START_INSTRUMENTATION;
            for (int i = 0; i < kCountedSteps; ++i) sim->step();
            CALLGRIND_STOP_INSTRUMENTATION;
        };
        if (std::strcmp(counted, "engine") == 0)
            run(engineSim(n));
        else
            run(bareSim(n));
        return 0;
    }
    double lastEngine = 0.0;
    int lastN = 0;
    for (int n : counts) {
        auto bareS = bareSim(n);
        auto engS = engineSim(n);
        for (int i = 0; i < warmup; ++i) {
            bareS->step();
            engS->step();
        }
        // Chunks taken in turns, best of each, so a busy machine weighs on both alike.
        double bare = 1e30, eng = 1e30;
        for (int c = 0; c < chunks; ++c) {
            bare = std::min(bare, timeChunk(*bareS, chunk));
            eng = std::min(eng, timeChunk(*engS, chunk));
        }
        std::printf("step bare N=%d: %.3f ms\n", n, bare);
        std::printf("step engine N=%d: %.3f ms\n", n, eng);
        std::printf("step ratio engine/bare N=%d: %.2f\n", n, eng / bare);
        if (lastN > 0)
            std::printf("step engine per agent N=%d: %.2f us (N=%d: %.2f us)\n", n, eng * 1000.0 / n, lastN,
                        lastEngine * 1000.0 / lastN);
        lastEngine = eng;
        lastN = n;
        std::fflush(stdout);
    }
    pathFigures(500, quick ? 3 : 20);
    return 0;
}

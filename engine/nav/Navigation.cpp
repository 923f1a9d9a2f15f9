#include "engine/nav/Navigation.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {
// followField once the straight line to the goal is known to be blocked: one line test a
// waypoint instead of two.
Vec2 alongField(const NavGrid& g, const FlowField& field, Vec2 from, Vec2 goal);
}  // namespace

Navigation::Navigation(NavGridSettings settings) : settings_(settings) {}

Navigation::~Navigation() { uninstall(); }

void Navigation::install(Engine& engine) {
    engine_ = &engine;
    engine.installService(*this);
}

void Navigation::uninstall() {
    if (!engine_) return;
    engine_->uninstallService(*this);
    engine_ = nullptr;
    fields_.clear();
    lastTarget_ = nullptr;
    lastField_ = nullptr;
}

void Navigation::setSettings(const NavGridSettings& settings) {
    settings_ = settings;
    wide_.clear();
    lastField_ = nullptr;
    gridDirty_ = true;
}

inline Physics* Navigation::physics() const { return engine_ ? engine_->find<Physics>() : nullptr; }

const NavGrid& Navigation::grid() { return sharedGrid(physics()); }

inline const NavGrid& Navigation::sharedGrid(Physics* physics) {
    if (!physics) return grid_;
    if (gridDirty_ || physics->staticVersion() != gridStaticVersion_) {
        grid_.build(physics->world(), settings_);
        gridStaticVersion_ = physics->staticVersion();
        gridDirty_ = false;
        ++gridBuilds_;
    }
    return grid_;
}

const FlowField& Navigation::fieldFor(const GameObject& target) { return fieldFor(target, physics()).field(); }

inline TargetField& Navigation::fieldFor(const GameObject& target, Physics* physics) {
    // Within one physics step nothing moves a target between the agents' questions.
    if (physics && &target == lastTarget_ && lastField_ && physics->stepCount() == lastStep_ &&
        lastGridBuild_ == gridBuilds_ && engine_->time().inPhysicsStep())
        return *lastField_;
    return findField(target, physics);
}

TargetField& Navigation::findField(const GameObject& target, Physics* physics) {
    const uint64_t step = physics ? physics->stepCount() : 0;
    const NavGrid& g = sharedGrid(physics);
    Field& f = fields_[target.id()];
    if (!f.target) {
        // A new target: forget the fields of targets that are gone.
        std::erase_if(fields_, [&](auto& kv) { return kv.first != target.id() && !kv.second.target; });
        lastField_ = nullptr;
        f.target = ObjectRef(const_cast<GameObject*>(&target));
        f.field.forget();
    }
    if (f.gridBuild != gridBuilds_) {
        f.gridBuild = gridBuilds_;
        f.field.forget();
    }
    if (f.field.aimAt(g, target.position(), settings_.fieldSlack)) ++fieldBuilds_;
    lastTarget_ = &target;
    lastField_ = &f.field;
    lastStep_ = step;
    lastGridBuild_ = gridBuilds_;
    return f.field;
}

Vec2 Navigation::nextWaypoint(Vec2 from, const GameObject& target) { return sharedWaypoint(from, target); }

inline Vec2 Navigation::sharedWaypoint(Vec2 from, const GameObject& target) {
    // Every agent asks every step: one look for the Physics service serves both checks.
    Physics* physics = this->physics();
    Vec2 goal = target.position();
    const NavGrid& g = sharedGrid(physics);
    if (g.empty() || g.lineClear(from, goal)) return goal;
    return fieldFor(target, physics).alongField(g, from, goal);
}

Navigation::Wide& Navigation::wide(float clearance) {
    for (auto& w : wide_)
        if (w->clearance == clearance) return *w;
    wide_.push_back(std::make_unique<Wide>());
    wide_.back()->clearance = clearance;
    return *wide_.back();
}

const NavGrid& Navigation::grid(float clearance) {
    if (clearance <= settings_.clearance) return grid();
    Wide& w = wide(clearance);
    Physics* physics = engine_->find<Physics>();
    if (!physics) return w.grid;
    if (w.dirty || physics->staticVersion() != w.staticVersion) {
        NavGridSettings s = settings_;
        s.clearance = clearance;
        w.grid.build(physics->world(), s);
        w.staticVersion = physics->staticVersion();
        w.dirty = false;
        ++w.builds;
        ++gridBuilds_;
    }
    return w.grid;
}

Vec2 Navigation::nextWaypoint(Vec2 from, const GameObject& target, float clearance) {
    if (clearance <= settings_.clearance) return sharedWaypoint(from, target);
    Vec2 goal = target.position();
    const NavGrid& g = grid(clearance);
    if (g.empty() || g.lineClear(from, goal)) return goal;
    Wide& w = wide(clearance);
    if (w.target.get() != &target || w.fieldBuild != w.builds) {
        w.target = ObjectRef(const_cast<GameObject*>(&target));
        w.fieldBuild = w.builds;
        w.field.forget();
    }
    if (w.field.aimAt(g, goal, settings_.fieldSlack)) ++fieldBuilds_;
    return w.field.alongField(g, from, goal);
}

bool TargetField::aimAt(const NavGrid& grid, Vec2 target, float slack) {
    const int cell = grid.empty() ? -1 : grid.cellAt(target);
    if (built_ && cell == targetCell_) return false;
    targetCell_ = cell;
    if (built_ && cell >= 0 && stillServes(grid, cell, slack)) return false;
    field_.build(grid, cell < 0 ? -1 : grid.nearestOpen(cell));
    aim_.assign(static_cast<size_t>(grid.cellCount()), kUnknown);
    built_ = true;
    return true;
}

bool TargetField::stillServes(const NavGrid& grid, int cell, float slack) const {
    const int leadsTo = field_.targetCell();
    const int open = grid.nearestOpen(cell);
    if (leadsTo < 0 || open < 0) return false;
    if (open == leadsTo) return true;  // the same field to the bit
    const Vec2 a = grid.cellCenter(leadsTo), b = grid.cellCenter(open);
    return Vec2::distance(a, b) <= slack && grid.lineClear(a, b);
}

Vec2 TargetField::waypoint(const NavGrid& grid, Vec2 from, Vec2 goal) {
    return grid.lineClear(from, goal) ? goal : alongField(grid, from, goal);
}

Vec2 TargetField::alongField(const NavGrid& grid, Vec2 from, Vec2 goal) {
    assert(built_ && aim_.size() == static_cast<size_t>(grid.cellCount()));
    const int c = grid.cellAt(from);
    int& aim = aim_[static_cast<size_t>(c)];
    if (aim == kUnknown) aim = aimFrom(grid, c);
    return aim >= 0 ? grid.cellCenter(aim) : goal;
}

int TargetField::aimFrom(const NavGrid& grid, int c) const {
    int n = field_.next(c);
    if (n < 0) {
        // Deep inside a wall's margin or cut off (in a pocket of open cells the field does not
        // reach): head for the nearest open ground the field leads on from, else for any open
        // ground, else straight on.
        int open = c == field_.targetCell() ? c : grid.nearestOpen(c, &field_);
        if (open < 0) open = grid.nearestOpen(c);
        return open >= 0 && open != c ? open : -1;
    }
    // Look a few cells ahead so the agent cuts across the grid instead of zig-zagging.
    const Vec2 from = grid.cellCenter(c);
    for (int i = 0; i < 4; ++i) {
        const int nn = field_.next(n);
        if (nn < 0 || !grid.lineClear(from, grid.cellCenter(nn))) break;
        n = nn;
    }
    return n;
}

Vec2 followField(const NavGrid& g, const FlowField& field, Vec2 from, Vec2 goal) {
    if (g.lineClear(from, goal)) return goal;
    return alongField(g, field, from, goal);
}

namespace {

Vec2 alongField(const NavGrid& g, const FlowField& field, Vec2 from, Vec2 goal) {
    int c = g.cellAt(from);
    int n = field.next(c);
    if (n < 0) {
        // Deep inside a wall's margin or cut off (in a pocket of open cells the field does not
        // reach): head for the nearest open ground the field leads on from, else for any open
        // ground, else straight on.
        int open = c == field.targetCell() ? c : g.nearestOpen(c, &field);
        if (open < 0) open = g.nearestOpen(c);
        return open >= 0 && open != c ? g.cellCenter(open) : goal;
    }
    // Look a few cells ahead so the agent cuts across the grid instead of zig-zagging.
    Vec2 aim = g.cellCenter(n);
    for (int i = 0; i < 4; ++i) {
        int nn = field.next(n);
        if (nn < 0) break;
        Vec2 p = g.cellCenter(nn);
        if (!g.lineClear(from, p)) break;
        aim = p;
        n = nn;
    }
    return aim;
}

}  // namespace

void Navigation::sceneUnloading(Scene&) {
    fields_.clear();
    wide_.clear();
    lastTarget_ = nullptr;
    lastField_ = nullptr;
    gridDirty_ = true;
}

}  // namespace engine

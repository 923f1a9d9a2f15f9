#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "engine/nav/NavGrid.h"

namespace engine {

class Physics;

// One steering decision on a grid and a field toward `goal`: the goal itself when the line to
// it is clear, else a cell centre a few cells along the field (as far as the line stays clear).
Vec2 followField(const NavGrid& grid, const FlowField& field, Vec2 from, Vec2 goal);

// A flow field toward one target that moves, shared by every agent heading for it.
//
// The field is built again only when the target has gone too far from the cell the field
// leads to: more than `slack` world units, or out of that cell's sight. Short of that the
// agents follow the field to that cell and go straight on from there, so a target that is
// jostled about in one place costs no builds.
//
// Where an agent cannot see the goal it heads for a cell a few cells along the field, as
// far as the line from its own cell's centre stays clear. That depends on the cell alone,
// so it is worked out once per cell and field and shared by every agent passing there.
class TargetField {
public:
    // Aims the field at a target at `target`; true when that took a build.
    bool aimAt(const NavGrid& grid, Vec2 target, float slack);
    // The next aimAt builds (the grid changed).
    void forget() { built_ = false; }
    bool built() const { return built_; }
    const FlowField& field() const { return field_; }
    // Where an agent at `from` heads next for `goal`, the target's own position: the goal
    // itself when the line to it is clear, else a cell centre along the field. The grid is
    // the one of the last aimAt.
    Vec2 waypoint(const NavGrid& grid, Vec2 from, Vec2 goal);
    // The same once the line to the goal is known to be blocked.
    Vec2 alongField(const NavGrid& grid, Vec2 from, Vec2 goal);

private:
    bool stillServes(const NavGrid& grid, int cell, float slack) const;
    int aimFrom(const NavGrid& grid, int cell) const;

    FlowField field_;
    bool built_ = false;
    int targetCell_ = -1;   // the target's cell at the last aimAt
    std::vector<int> aim_;  // per cell: the cell to head for, -1 the goal, kUnknown not yet asked
    static constexpr int kUnknown = -2;
};

// Path-finding for the loaded scene: an engine service and system. It keeps one NavGrid
// made from the physics world's static solid colliders (rebuilt when they change) and one
// TargetField per target object, shared by every agent heading for it (rebuilt when the
// target has moved far, see TargetField, and when the walls change). Installed like every other service (install,
// uninstall or the destructor); it must die before the engine.
class Navigation final : public EngineSystem {
public:
    explicit Navigation(NavGridSettings settings = {});
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;
    ~Navigation() override;

    // Provides this as the engine's Navigation service and adds it as a system.
    void install(Engine& engine);
    // Leaves the engine it was installed in (also done by the destructor).
    void uninstall();

    const NavGridSettings& settings() const { return settings_; }
    // Takes effect at the next use of the grid.
    void setSettings(const NavGridSettings& settings);

    // The grid, rebuilt first if the walls changed. Empty without a Physics service.
    const NavGrid& grid();
    // The field toward `target`, rebuilt first if the target went too far (TargetField).
    const FlowField& fieldFor(const GameObject& target);
    // Where an agent at `from` should head next to reach `target`: the target itself when
    // the way there is clear, else a cell centre a few cells along the field.
    Vec2 nextWaypoint(Vec2 from, const GameObject& target);
    // The same for an agent wider than the settings' clearance (world units, its radius):
    // it gets a grid of its own, built with that clearance, and one field on it toward its
    // latest target. A clearance at or below the settings' uses the shared grid.
    Vec2 nextWaypoint(Vec2 from, const GameObject& target, float clearance);
    // The grid for that clearance (the shared one at or below the settings').
    const NavGrid& grid(float clearance);

    // How many times a flow field / the grid has been built: for tests and benchmarks.
    uint64_t fieldBuilds() const { return fieldBuilds_; }
    uint64_t gridBuilds() const { return gridBuilds_; }

    void sceneUnloading(Scene& scene) override;

private:
    struct Field {
        ObjectRef target;
        uint64_t gridBuild = 0;
        TargetField field;
    };

    // A grid for one wider clearance, with one field toward the last target asked for.
    struct Wide {
        float clearance = 0.0f;
        NavGrid grid;
        uint64_t staticVersion = 0;
        bool dirty = true;
        uint64_t builds = 0;
        ObjectRef target;
        uint64_t fieldBuild = 0;  // `builds` when the field was made
        TargetField field;
    };
    Wide& wide(float clearance);
    // The hot path of nextWaypoint, split so that one look for the Physics service serves
    // the grid's check and the field's.
    Physics* physics() const;
    const NavGrid& sharedGrid(Physics* physics);
    TargetField& fieldFor(const GameObject& target, Physics* physics);
    TargetField& findField(const GameObject& target, Physics* physics);
    Vec2 sharedWaypoint(Vec2 from, const GameObject& target);

    Engine* engine_ = nullptr;
    NavGridSettings settings_;
    std::vector<std::unique_ptr<Wide>> wide_;
    NavGrid grid_;
    uint64_t gridStaticVersion_ = 0;
    bool gridDirty_ = true;
    uint64_t gridBuilds_ = 0;
    uint64_t fieldBuilds_ = 0;
    std::unordered_map<uint64_t, Field> fields_;
    // Every agent of a step asks for the same few fields: remember the last answer.
    const GameObject* lastTarget_ = nullptr;
    TargetField* lastField_ = nullptr;
    uint64_t lastStep_ = ~0ull;
    uint64_t lastGridBuild_ = 0;
};

}  // namespace engine

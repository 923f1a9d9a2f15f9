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

// Path-finding for the loaded scene: an engine service and system. It keeps one NavGrid
// made from the physics world's static solid colliders (rebuilt when they change) and one
// FlowField per target object, rebuilt only when that target enters another cell and
// shared by every agent heading for it. Installed like every other service (install,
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
    // The field toward `target`, rebuilt first if the target changed cell.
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
        int targetCell = -1;  // the cell the target stood in (before moving to an open one)
        uint64_t gridBuild = 0;
        FlowField field;
    };

    // A grid for one wider clearance, with one field toward the last target asked for.
    struct Wide {
        float clearance = 0.0f;
        NavGrid grid;
        uint64_t staticVersion = 0;
        bool dirty = true;
        uint64_t builds = 0;
        ObjectRef target;
        int targetCell = -1;
        uint64_t fieldBuild = 0;  // `builds` when the field was made
        FlowField field;
    };
    Wide& wide(float clearance);
    // The hot path of nextWaypoint, split so that one look for the Physics service serves
    // the grid's check and the field's.
    Physics* physics() const;
    const NavGrid& sharedGrid(Physics* physics);
    const FlowField& fieldFor(const GameObject& target, Physics* physics);
    const FlowField& findField(const GameObject& target, Physics* physics);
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
    const FlowField* lastField_ = nullptr;
    uint64_t lastStep_ = ~0ull;
    uint64_t lastGridBuild_ = 0;
};

}  // namespace engine

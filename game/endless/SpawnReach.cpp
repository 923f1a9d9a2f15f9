/*
 * Answers from the navigation grid whether spawn points are usable. leads asks for a way to a
 * target through a flow field, while room asks only for an open cell. check applies both to a
 * map's spawn points and words the failures as errors.
 */
#include "game/endless/SpawnReach.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/Navigation.h"
#include "engine/tiled/TiledMap.h"
#include "engine/tiled/TiledObjectBuilder.h"
#include "game/enemies/EnemyTemplates.h"

std::vector<bool> SpawnReach::leads(engine::Engine& engine, const std::vector<engine::Vec2>& points,
                                    const engine::GameObject& target, float clearance) {
    // Starts all true, so a scene with no navigation or an empty grid rejects no point.
    std::vector<bool> out(points.size(), true);
    auto* nav = engine.find<engine::Navigation>();
    if (!nav) return out;
    const engine::NavGrid& grid = nav->grid(clearance);
    if (grid.empty()) return out;
    // The field the agents of that clearance follow: the shared one, or one like a wide
    // agent's own.
    engine::FlowField own;
    // Points either at the shared field or at own, which is declared outside the branch so that it
    // still exists in the loop below.
    const engine::FlowField* field = nullptr;
    if (clearance <= nav->settings().clearance) {
        field = &nav->fieldFor(target);
    } else {
        // At a wider clearance the target's own cell may be blocked, so the field is built towards
        // the nearest open one.
        own.build(grid, grid.nearestOpen(grid.cellAt(target.position())));
        field = &own;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const int cell = grid.cellAt(points[i]);
        // A negative next means no step onward. The target cell has none either, though an enemy
        // there has arrived, so it is accepted separately.
        out[i] = !grid.blocked(cell) && (field->next(cell) >= 0 || cell == field->targetCell());
    }
    return out;
}

std::vector<bool> SpawnReach::room(engine::Engine& engine, const std::vector<engine::Vec2>& points, float clearance) {
    std::vector<bool> out(points.size(), true);
    auto* nav = engine.find<engine::Navigation>();
    if (!nav) return out;
    const engine::NavGrid& grid = nav->grid(clearance);
    if (grid.empty()) return out;
    for (size_t i = 0; i < points.size(); ++i) out[i] = !grid.blocked(grid.cellAt(points[i]));
    return out;
}

void SpawnReach::check(engine::Scene& scene, const engine::TiledMap& map, std::vector<std::string>& errors) {
    const engine::GameObject* survivor = scene.findWithTag("Player");
    if (!survivor) return;
    // spawns and points are filled together and share an index, as do the two result lists.
    std::vector<const engine::TiledObject*> spawns;
    std::vector<engine::Vec2> points;
    std::vector<std::string> unused;
    for (const auto& l : map.layers)
        for (const auto& o : l.objects)
            if (o.type == "spawn") {
                spawns.push_back(&o);
                // Built only to work out the world position; what it reports goes into unused and
                // is dropped.
                points.push_back(engine::TiledObjectBuild(nullptr, map, l, o, unused).position());
            }
    const std::vector<bool> zombie = leads(scene.engine(), points, *survivor, 0.0f);
    const std::vector<bool> boss = room(scene.engine(), points, templates::kBossClearance);
    for (size_t i = 0; i < spawns.size(); ++i) {
        if (!zombie[i])
            errors.push_back(engine::tiledObjectPlace(map, *spawns[i]) +
                             ": a zombie cannot walk from this spawn point to the player start (it stands by a wall or "
                             "a crate, or no way joins them); move it onto open ground");
        else if (!boss[i])
            errors.push_back(engine::tiledObjectPlace(map, *spawns[i]) +
                             ": the boss has no room to stand on this spawn point; move it farther from walls and "
                             "crates");
    }
}

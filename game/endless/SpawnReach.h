#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
struct TiledMap;
}  // namespace engine

// Whether an enemy can walk from a spawn point to the survivor, on the scene's navigation
// grid at the clearance the enemy keeps from walls: a point on a wall's margin, on a crate, or
// in a part of the map the survivor's is not joined to by a way wide enough would bring out an
// enemy that never arrives, and its wave would never end.
struct SpawnReach {
    SpawnReach() = delete;

    // For each point: true when an enemy keeping `clearance` from walls (0 or less: a
    // zombie's, the grid's own) can walk from it to `target`. All true without a grid.
    static std::vector<bool> leads(engine::Engine& engine, const std::vector<engine::Vec2>& points,
                                   const engine::GameObject& target, float clearance);
    // For each point: true when an enemy keeping `clearance` from walls has room to stand on it.
    static std::vector<bool> room(engine::Engine& engine, const std::vector<engine::Vec2>& points, float clearance);
    // One error for each spawn point of `map`, built into `scene` as the endless night builds
    // it, from which a zombie cannot walk to the survivor at the player start, or where the
    // boss has no room to stand. (The boss's way may be narrower than its grid allows: it
    // squeezes through passages a zombie takes.)
    static void check(engine::Scene& scene, const engine::TiledMap& map, std::vector<std::string>& errors);
};

#pragma once

#include <string>
#include <vector>

#include "engine/tiled/TiledMap.h"

namespace engine {
class Scene;
}

// The endless night on one map: the mission scaffold, the map's ground, walls, crates, fuel
// cans and pickups, and the EndlessController fed from its spawn points. What belongs to a
// mission (its zombies and boss, keys, gates, darkness, zones, objectives) is left out. A map
// that cannot be read, or has no spawn point, sends the game back to mission selection with
// the errors on the standard error.
class EndlessScene {
public:
    EndlessScene() = delete;

    // Builds the run on EndlessRun::mapPath (none chosen: the arena).
    static void build(engine::Scene& scene);
    static bool buildFromFile(engine::Scene& scene, const std::string& path);
    // The run on a map already read (LevelLoader::read); `mapId` names its best-score keys.
    // False with the errors when it has no spawn point or cannot be built.
    static bool buildFromMap(engine::Scene& scene, const engine::TiledMap& map, const std::string& mapId,
                             std::vector<std::string>& errors);

    // The map as the endless night plays it: only the classes it keeps, with no goals.
    static engine::TiledMap forEndless(const engine::TiledMap& map);
    // How many spawn points a map places.
    static int spawnCount(const engine::TiledMap& map);
};

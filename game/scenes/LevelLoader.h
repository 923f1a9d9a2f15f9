#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tiled/TiledMap.h"
#include "engine/tiled/TiledObjectBuilder.h"

// Builds the world of a mission from a Tiled map: each tile layer a TileMap, the solid tiles
// (the tileset's bool property "solid") merged into a few static boxes, and every object
// through the game's class registry. A tile layer with the bool property "lowBarrier" holds
// low barriers: its solid tiles block walking but bullets fly over them (physics layer 2).
class LevelLoader {
public:
    LevelLoader() = delete;

    // Every class of the game, each subsystem adding its own.
    static const engine::TiledClassRegistry& registry();

    // Reads and checks a map: the tileset must be the game's own, every tile and property
    // sound, the mission's rules kept. nullopt with every error when not.
    static std::optional<engine::TiledMap> read(const std::string& path, std::vector<std::string>& errors,
                                                const engine::TiledFileReader& reader = engine::tiledDiskReader());

    // Builds a map read by `read` into the scene (the scaffold must already be there).
    // False with the errors when an object could not be built.
    static bool build(engine::Scene& scene, const engine::TiledMap& map, std::vector<std::string>& errors);

    // Every moving body the map places (a solid collider on a physics body: the survivor,
    // zombies, the boss) stands on open ground, clear of every other moving body, and there are
    // no more of them than play at 60 frames a second; false with an error naming the object ids.
    static bool checkPlacement(const engine::TiledMap& map, const std::map<int, engine::ObjectRef>& built,
                               std::vector<std::string>& errors);

    // The rules a mission map keeps beyond its format: one player start, kill targets no
    // higher than the zombies placed, mission 1's objective equal to its finish zone's
    // target, mission 4 with at least 85 zombies. `mission` is 1 to 4, or 0 for no mission.
    static void checkRules(const engine::TiledMap& map, int mission, std::vector<std::string>& errors);

    // What a map is called in menus: its string property "name", else its file name without
    // the extension.
    static std::string displayName(const engine::TiledMap& map);

    // The mission a map file is for, from its file name ("mission2.tmj" is 2), else 0.
    static int missionOf(const std::string& path);

    // The file of a mission's map, 1 to 4, in the asset directory.
    static std::string missionPath(int mission);

    // The folder holding levels/ and fonts/: the source tree's assets until the executable
    // says where its installed data is.
    static const std::string& assetDirectory();
    static void setAssetDirectory(std::string directory);

    // Static boxes covering the solid cells of a grid (row by row from the top), few and
    // without overlap: cell rectangles {x, y, w, h}.
    struct Rect {
        int x, y, w, h;
    };
    static std::vector<Rect> mergeSolid(int width, int height, const std::vector<bool>& solid);
};

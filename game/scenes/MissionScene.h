#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

// A mission scene: the scaffold, then the world of the mission's map. A map that cannot be
// read or built leaves the scene empty but for the lasting state, prints its errors to the
// standard error, keeps them for the main menu to show (takeErrors) and asks for the menu.
class MissionScene {
public:
    MissionScene() = delete;

    // Builds mission `mission` (1 to 4) from its map in assets/levels.
    static void build(engine::Scene& scene, int mission);
    // Builds the player's own map (CustomMap) as a mission that is none of the four: it
    // stores only that map's stars. With the engine's FileWatch there, a save of the map
    // restarts the scene (MapReload).
    static void buildCustom(engine::Scene& scene);
    // Builds any map file as a mission scene; false (with errors recorded) when it fails.
    static bool buildFromFile(engine::Scene& scene, const std::string& path);

    // The errors of the last map that failed, until takeErrors reads them.
    static const std::vector<std::string>& lastErrors();
    static std::vector<std::string> takeErrors();
    // A mission of this run failed to start (a headless run then ends with status 1).
    static bool anyFailed();
};

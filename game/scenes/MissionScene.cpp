#include "game/scenes/MissionScene.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWatch.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MapReload.h"
#include "game/scenes/MissionScaffold.h"
#include "game/scenes/SceneTable.h"
#include "game/state/CustomMap.h"
#include "game/state/KEY.h"
#include "game/state/SaveLoadManager.h"

namespace {

bool& failedOnce() {
    static bool failed = false;
    return failed;
}

std::vector<std::string>& errorsOfLastFailure() {
    static std::vector<std::string> e;
    return e;
}

}  // namespace

void MissionScene::build(engine::Scene& scene, int mission) {
    // The shop loads the scene of the current mission; a scene opened directly (--scene)
    // plays, counts and stores as that mission too.
    KEY::currentMission = mission;
    buildFromFile(scene, LevelLoader::missionPath(mission));
}

void MissionScene::buildCustom(engine::Scene& scene) {
    KEY::currentMission = 0;
    if (!buildFromFile(scene, CustomMap::path)) return;
    if (scene.engine().find<engine::FileWatch>())
        scene.createObject("MapReload").addComponent<MapReload>().path = CustomMap::path;
}

bool MissionScene::buildFromFile(engine::Scene& scene, const std::string& path) {
    std::vector<std::string> errors;
    // Everything an author can get wrong is found while reading, before anything is built.
    if (auto map = LevelLoader::read(path, errors)) {
        // The dialogs and the shop show a map of the player's by its name.
        if (KEY::currentMission == 0 && CustomMap::active()) CustomMap::name = LevelLoader::displayName(*map);
        MissionScaffold::build(scene);
        if (LevelLoader::build(scene, *map, errors)) return true;
    }
    // The scene keeps only the lasting state and goes back to the menu, which shows why.
    if (scene.objects().empty()) scene.createObject("SaveLoad").addComponent<SaveLoadManager>();
    for (const auto& e : errors) {
        scene.engine().log().write(e);
        std::fprintf(stderr, "deadtown: %s\n", e.c_str());
    }
    errorsOfLastFailure() = errors;
    failedOnce() = true;
    scene.engine().scenes().load(SceneIndex::MainMenu);
    return false;
}

const std::vector<std::string>& MissionScene::lastErrors() { return errorsOfLastFailure(); }

std::vector<std::string> MissionScene::takeErrors() {
    std::vector<std::string> e;
    e.swap(errorsOfLastFailure());
    return e;
}

bool MissionScene::anyFailed() { return failedOnce(); }

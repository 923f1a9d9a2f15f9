#include "game/scenes/SceneTable.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/scenes/ArenaScene.h"
#include "game/scenes/MenuScenes.h"
#include "game/state/SaveLoadManager.h"

namespace {

// Stands in for a scene whose content has not been built yet: it still loads and saves the
// lasting state, so scene changes behave as they will in the finished game.
void placeholderScene(engine::Scene& scene) {
    auto& root = scene.createObject("Scene " + std::to_string(scene.index()));
    root.addComponent<SaveLoadManager>();
}

}  // namespace

void registerScenes(engine::SceneManager& scenes) {
    scenes.add(SceneIndex::MainMenu, buildMainMenuScene);
    scenes.add(SceneIndex::MissionSelection, buildMissionSelectionScene);
    scenes.add(SceneIndex::Shop, buildShopScene);
    for (int index : {4, 5, 6}) scenes.add(index, placeholderScene);
    scenes.add(SceneIndex::Credits, buildCreditsScene);
    scenes.add(SceneIndex::MissionResults, buildResultsScene);
    scenes.add(SceneIndex::GameEnd, buildGameEndScene);
    // The first mission's scene is the arena until the missions are built.
    scenes.add(SceneIndex::Mission1, [](engine::Scene& s) {
        buildArenaScene(s);
        populateArena(s);
    });
}

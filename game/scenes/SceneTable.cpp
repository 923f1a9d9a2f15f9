#include "game/scenes/SceneTable.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/scenes/MissionScene.h"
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
    for (int index : {0, 1, 2, 7, 8, 10}) scenes.add(index, placeholderScene);
    for (int mission = 1; mission <= 4; ++mission)
        scenes.add(SceneIndex::Mission1 + mission - 1, [mission](engine::Scene& s) { MissionScene::build(s, mission); });
}

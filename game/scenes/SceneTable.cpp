/*
 * Fills the scene manager's table, pairing the SceneIndex values with the functions that build
 * those scenes.
 */
#include "game/scenes/SceneTable.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/scenes/EndlessScene.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/MissionScene.h"

void registerScenes(engine::SceneManager& scenes) {
    scenes.add(SceneIndex::MainMenu, buildMainMenuScene);
    scenes.add(SceneIndex::MissionSelection, buildMissionSelectionScene);
    scenes.add(SceneIndex::Shop, buildShopScene);
    scenes.add(SceneIndex::Credits, buildCreditsScene);
    scenes.add(SceneIndex::MissionResults, buildResultsScene);
    scenes.add(SceneIndex::GameEnd, buildGameEndScene);
    scenes.add(SceneIndex::CustomMap, MissionScene::buildCustom);
    scenes.add(SceneIndex::EndlessMaps, buildEndlessMapsScene);
    scenes.add(SceneIndex::EndlessNight, [](engine::Scene& s) { EndlessScene::build(s); });
    // The missions take consecutive indices, so mission 3 lands on Mission1 + 2. The number is
    // captured by value: the builder outlives this loop, and a reference to its variable would
    // dangle.
    for (int mission = 1; mission <= 4; ++mission)
        scenes.add(SceneIndex::Mission1 + mission - 1, [mission](engine::Scene& s) { MissionScene::build(s, mission); });
}

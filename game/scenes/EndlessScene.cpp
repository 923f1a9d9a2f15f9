#include "game/scenes/EndlessScene.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "engine/ui/Graphic.h"
#include "game/content/ContentTable.h"
#include "game/endless/EndlessController.h"
#include "game/endless/EndlessResults.h"
#include "game/endless/EndlessRun.h"
#include "game/hud/HudLayout.h"
#include "game/missions/QuestDialog.h"
#include "game/player/PlayerController.h"
#include "game/scenes/DialogFrame.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/MissionScaffold.h"
#include "game/scenes/SceneKit.h"
#include "game/state/SaveLoadManager.h"
#include "game/state/SceneIndex.h"
#include "game/world/MapDrops.h"

namespace {

bool kept(const std::string& cls) {
    static const std::set<std::string> classes = [] {
        std::set<std::string> c = {"player_start", "crate", "fuel_can"};
        for (const auto& tag : MapDrops::tags()) c.insert(tag);
        return c;
    }();
    return classes.count(cls) != 0;
}

// Child 0 the title, 1 the figures, 2 the score rule, 3 "AGAIN", 4 "MISSIONS".
EndlessResults& buildResults(engine::Scene& s, engine::GameObject& dialogs) {
    // No wider than an upright phone's screen, so it never shrinks its buttons below a thumb's size.
    DialogFrame& frame = kit::dialog(s, dialogs, "endlessResults", {640.0f, 560.0f});
    kit::dialogTitle(s, frame, "Title", "THE NIGHT IS OVER");
    kit::dialogBody(s, frame, "Figures", "", 30);
    // The rule under the figures, above the buttons.
    kit::text(s, frame.gameObject(), "Rule", "", 24, {0.5f, 0.5f}, {0, 125}, {600, 36},
              engine::ui::TextAnchor::MiddleCenter, {0.85f, 0.85f, 0.85f, 1});
    auto& again = kit::dialogButton(s, frame, "btnAgain", "AGAIN", -140);
    auto& missions = kit::dialogButton(s, frame, "btnMissions", "MISSIONS", 140, kit::Style::Secondary);
    frame.defaultButton = again;
    frame.cancelButton = missions;
    auto& results = frame.gameObject().addComponent<EndlessResults>();
    again.onClick.add(kit::call(results, &EndlessResults::again));
    missions.onClick.add(kit::call(results, &EndlessResults::missions));
    return results;
}

}  // namespace

engine::TiledMap EndlessScene::forEndless(const engine::TiledMap& map) {
    engine::TiledMap out = map;
    for (auto& l : out.layers) {
        l.objects.erase(std::remove_if(l.objects.begin(), l.objects.end(),
                                       [](const engine::TiledObject& o) { return !kept(o.type) && o.type != "spawn"; }),
                        l.objects.end());
        for (auto& o : l.objects)
            o.properties.items.erase(std::remove_if(o.properties.items.begin(), o.properties.items.end(),
                                                    [](const engine::TiledProperty& p) { return p.name == "goal"; }),
                                     o.properties.items.end());
    }
    return out;
}

int EndlessScene::spawnCount(const engine::TiledMap& map) {
    int n = 0;
    for (const auto& l : map.layers)
        for (const auto& o : l.objects) n += o.type == "spawn";
    return n;
}

void EndlessScene::build(engine::Scene& scene) {
    // Opened directly (--scene), the run is on the arena.
    if (EndlessRun::mapPath.empty()) EndlessRun::mapPath = LevelLoader::assetDirectory() + "/levels/arena.tmj";
    buildFromFile(scene, EndlessRun::mapPath);
}

bool EndlessScene::buildFromFile(engine::Scene& s, const std::string& path) {
    std::vector<std::string> errors;
    auto read = LevelLoader::read(path, errors);
    if (read && buildFromMap(s, *read, EndlessBest::mapIdOf(path, LevelLoader::assetDirectory() + "/levels"), errors)) return true;
    if (s.objects().empty()) s.createObject("SaveLoad").addComponent<SaveLoadManager>();
    for (const auto& e : errors) {
        s.engine().log().write(e);
        std::fprintf(stderr, "deadtown: %s\n", e.c_str());
    }
    s.engine().scenes().load(SceneIndex::MissionSelection);
    return false;
}

bool EndlessScene::buildFromMap(engine::Scene& s, const engine::TiledMap& read, const std::string& mapId,
                                std::vector<std::string>& errors) {
    if (spawnCount(read) == 0) {
        errors.push_back(engine::quotedPath(read.path) + ": has no spawn object; the endless night needs one");
        return false;
    }
    const engine::TiledMap map = forEndless(read);
    // The boss comes minutes into the run: its pictures are made now, beside the play, and its
    // roar with the scene, not in the frame it first appears (a frame of tens of milliseconds).
    std::vector<std::string> boss = {"boss"};
    for (const char* clip : {"boss_walk", "boss_attack"})
        for (const std::string& f : content::animationFrames(clip)) boss.push_back(f);
    content::Library::shared().prepare(boss);
    (void)content::Library::shared().sound("boss_roar");
    MissionScaffold scaffold = MissionScaffold::build(s);
    // Before the map, which hands it the spawn points.
    engine::GameObject& controllerObject = s.createObject("EndlessController");
    auto& controller = controllerObject.addComponent<EndlessController>();
    controller.mapId = mapId;
    controller.txtQuest = engine::ObjectRef(s.find("txtQuest"));
    // The crates are the controller's to build, at the start and again in every breather.
    auto only = [](engine::TiledMap m, bool crates) {
        for (auto& l : m.layers)
            l.objects.erase(std::remove_if(l.objects.begin(), l.objects.end(),
                                           [&](const engine::TiledObject& o) { return (o.type == "crate") != crates; }),
                            l.objects.end());
        return m;
    };
    controller.registry = &LevelLoader::registry();
    controller.crates = only(map, true);
    if (!LevelLoader::build(s, only(map, false), errors)) return false;
    controller.bossBar = [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject* hud = scene.find("HUD");
        engine::GameObject& bar = addBossBar(scene, *hud);
        if (auto* layout = hud->getComponent<HudLayout>()) layout->bossBar = *bar.getComponent<engine::ui::RectTransform>();
        return bar;
    };
    // One life: the survivor's death opens the results instead of the reborn offer.
    EndlessResults& results = buildResults(s, *scaffold.questDialog->gameObject().parent());
    results.controller = controller;
    controller.results = results;
    if (auto* pc = scaffold.player->getComponent<PlayerController>()) {
        // The mission's death dialog is left closed for good (the survivor hid it on load).
        if (engine::GameObject* offer = pc->deadDialog.get()) offer->setActive(false);
        pc->deadDialog = results.gameObject();
    }
    return true;
}

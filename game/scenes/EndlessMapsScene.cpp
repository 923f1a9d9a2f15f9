#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "game/endless/EndlessBest.h"
#include "game/menus/ChooseEndlessMap.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/SaveLoadManager.h"

namespace {

struct Offered {
    std::string path;
    std::string name;
};

// The shipped maps the endless night plays on: the four missions' and the arena.
std::vector<Offered> offeredMaps() {
    const std::string levels = LevelLoader::assetDirectory() + "/levels/";
    return {{levels + "mission1.tmj", "THE STREETS"},
            {levels + "mission2.tmj", "THE GATE"},
            {levels + "mission3.tmj", "LIGHTS OUT"},
            {levels + "mission4.tmj", "THE BIG ONE"},
            {levels + "arena.tmj", "THE ARENA"}};
}

}  // namespace

void buildEndlessMapsScene(engine::Scene& s) {
    s.createObject("SaveLoad").addComponent<SaveLoadManager>();
    engine::GameObject& canvas = menukit::canvas(s, "EndlessCanvas");
    menukit::hasUprightLayout(canvas);
    menukit::backdrop(s, canvas, 0.65f);
    auto& title = menukit::title(s, canvas, "Title", "ENDLESS NIGHT", 64, {0.5f, 0.0f}, {0, 40}, {900, 80});
    menukit::uprightTitle(title, {0.5f, 0.0f}, {0, 60}, {680, 80}, 60);
    auto& hint = kit::text(s, canvas, "Hint", "Waves without end, one life. Choose where to make your stand.", 28,
                           {0.5f, 0.0f}, {0, 120}, {1100, 40}, engine::ui::TextAnchor::MiddleCenter,
                           {0.85f, 0.85f, 0.85f, 1});
    menukit::upright(hint.gameObject(), {0.5f, 0.0f}, {0, 150}, {640, 80});

    engine::GameObject& controllerObject = s.createObject("ChooseEndlessMap");
    auto& chooser = controllerObject.addComponent<ChooseEndlessMap>();
    chooser.clickSound = menukit::sound(s, canvas, "Click", "button_click");

    const std::vector<Offered> maps = offeredMaps();
    const engine::Vec2 card{220, 260};
    const float step = 232.0f;
    engine::GameObject& row = kit::rect(s, canvas, "Maps", {0.5f, 0.5f}, {0, 30},
                                        {static_cast<float>(maps.size()) * step, card.y});
    // Upright, two to a row.
    const float rowStep = card.y + 20.0f;
    const float rows = static_cast<float>((maps.size() + 1) / 2);
    menukit::upright(row, {0.5f, 0.5f}, {0, 30}, {2 * step, rows * rowStep});
    engine::ui::Button* first = nullptr;
    for (size_t i = 0; i < maps.size(); ++i) {
        chooser.maps.push_back(maps[i].path);
        const EndlessBest best = EndlessBest::read(s.engine().prefs(), EndlessBest::mapIdOf(maps[i].path, LevelLoader::assetDirectory() + "/levels"));
        engine::GameObject& button = kit::image(s, row, "Map" + std::to_string(i + 1), "ui_panel", {0.0f, 0.5f},
                                                {static_cast<float>(i) * step + 6.0f, 0}, card);
        menukit::upright(button, {0.0f, 0.0f},
                         {static_cast<float>(i % 2) * step + 6.0f, static_cast<float>(i / 2) * rowStep}, card);
        auto& b = button.addComponent<engine::ui::Button>();
        b.targetGraphic = button.getComponent<engine::ui::Image>();
        kit::text(s, button, "Caption", maps[i].name, 28, {0.5f, 0.0f}, {0, 34}, {210, 44},
                  engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.82f, 0.35f, 1.0f});
        const std::string bestText = best.score > 0 ? "Best " + std::to_string(best.score) + "\n" +
                                                          std::to_string(best.waves) + " waves, " +
                                                          std::to_string(best.kills) + " kills"
                                                    : "No run yet";
        kit::text(s, button, "Best", bestText, 22, {0.5f, 1.0f}, {0, -70}, {200, 80},
                  engine::ui::TextAnchor::MiddleCenter, {0.85f, 0.85f, 0.85f, 1.0f});
        kit::focusRing(s, button, b, card);
        b.onClick.add([ref = engine::ComponentRef<ChooseEndlessMap>(chooser), i] {
            if (auto* c = ref.get()) c->choose(static_cast<int>(i));
        });
        if (!first) first = &b;
    }

    auto& backButton = kit::button(s, canvas, "btnBack", "BACK", {0.0f, 1.0f}, {40, -40}, {240, kit::kTouch}, 32,
                                   kit::Style::Secondary);
    backButton.onClick.add(kit::call(chooser, &ChooseEndlessMap::back));
    auto& scope = menukit::scopeOf(canvas);
    scope.firstSelected = first;
    scope.onCancel.add(kit::call(chooser, &ChooseEndlessMap::back));
    chooser.animator = menukit::fade(s);
}

/*
 * Builds the screen where the player picks a map for the endless night, as pages of cards that
 * each show a map's name and best run. offeredMaps gives one flat list, and buildEndlessMapsScene
 * cuts it into pages while pushing each path to the chooser in the same order. A card's index in
 * the list is therefore the index it hands to ChooseEndlessMap::choose. MenuPages receives each
 * page with its first card, which is what takes the selection.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "game/endless/EndlessBest.h"
#include "game/menus/ChooseEndlessMap.h"
#include "game/menus/MenuPages.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MapFolder.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/SaveLoadManager.h"

namespace {

struct Offered {
    std::string path;
    std::string name;
};

// The maps the endless night plays on: the four missions' and the arena, then the player's
// own maps (the maps folder's, in its order) that can be played and have a spawn point.
std::vector<Offered> offeredMaps() {
    const std::string levels = LevelLoader::assetDirectory() + "/levels/";
    // kShipped below must equal the number of entries here: a sixth, with the count left at 5,
    // would land on a page headed "YOUR MAPS".
    std::vector<Offered> maps = {{levels + "mission1.tmj", "THE STREETS"},
                                 {levels + "mission2.tmj", "THE GATE"},
                                 {levels + "mission3.tmj", "LIGHTS OUT"},
                                 {levels + "mission4.tmj", "THE BIG ONE"},
                                 {levels + "arena.tmj", "THE ARENA"}};
    // EndlessScene::buildFromMap refuses a map without a spawn point, so such a map gets no card.
    for (const MapFolder::Map& m : MapFolder::list())
        if (m.errors.empty() && m.spawns > 0) maps.push_back({m.path, m.name});
    return maps;
}

// The shipped maps fill the first page; the player's own follow, as many to a page.
constexpr size_t kShipped = 5;
// Five cards at a step of 232 make a row 1160 wide, inside the page's 1280; six would need 1392.
constexpr size_t kCardsPerPage = 5;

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
    auto& pages = controllerObject.addComponent<MenuPages>();
    pages.clickSound = chooser.clickSound;

    const std::vector<Offered> maps = offeredMaps();
    // The same folder text that EndlessScene passes to mapIdOf. The two must stay alike, or a card
    // would look for its best run under another id than the one the run was given.
    const std::string shipped = LevelLoader::assetDirectory() + "/levels";
    const engine::Vec2 card{220, 260};
    // The card's 220 and 12 between cards; the 6 added to each x below puts half of that gap on
    // either side.
    const float step = 232.0f;
    // Upright, two to a row.
    const float rowStep = card.y + 20.0f;
    // The first page ends at kShipped, later ones after kCardsPerPage more. With 12 maps the pages
    // hold 0 to 4, 5 to 9, and 10 to 11.
    for (size_t from = 0; from < maps.size(); from = from < kShipped ? kShipped : from + kCardsPerPage) {
        const size_t to = std::min(maps.size(), from < kShipped ? kShipped : from + kCardsPerPage);
        const bool own = from >= kShipped;
        const std::string number = std::to_string(pages.pages.size() + 1);
        engine::GameObject& page = kit::rect(s, canvas, "MapsPage" + number, {0.5f, 0.0f}, {0, 0}, {1280, 720});
        menukit::upright(page, {0.5f, 0.0f}, {0, 0}, {720, 1280});
        if (own) {
            auto& heading = kit::text(s, page, "Heading", "YOUR MAPS", 30, {0.5f, 0.0f}, {0, 178}, {900, 40},
                                      engine::ui::TextAnchor::MiddleCenter, {0.92f, 0.88f, 0.8f, 1.0f});
            menukit::upright(heading.gameObject(), {0.5f, 0.0f}, {0, 236}, {680, 40});
        }
        const size_t count = to - from;
        // As wide as the cards it really holds, so a page with two maps has them in the middle and
        // not at the left.
        engine::GameObject& row = kit::rect(s, page, own ? "YourMaps" + number : "Maps", {0.5f, 0.5f}, {0, 30},
                                            {static_cast<float>(count) * step, card.y});
        // Rounded up, since an odd last card still needs a row: five cards make three rows, 840
        // units high.
        const float rows = static_cast<float>((count + 1) / 2);
        menukit::upright(row, {0.5f, 0.5f}, {0, own ? 60.0f : 30.0f}, {2 * step, rows * rowStep});
        engine::ui::Button* first = nullptr;
        for (size_t i = from; i < to; ++i) {
            const size_t k = i - from;
            // Pages are made in list order without gaps, so this path lands at index i, the number
            // the click below passes on.
            chooser.maps.push_back(maps[i].path);
            const EndlessBest best = EndlessBest::read(s.engine().prefs(), EndlessBest::mapIdOf(maps[i].path, shipped));
            engine::GameObject& button = kit::image(s, row, "Map" + std::to_string(i + 1), "ui_panel", {0.0f, 0.5f},
                                                    {static_cast<float>(k) * step + 6.0f, 0}, card);
            // Column and row from the place on the page: the fourth card, k = 3, goes to column 1,
            // row 1, at (238, 280).
            menukit::upright(button, {0.0f, 0.0f},
                             {static_cast<float>(k % 2) * step + 6.0f, static_cast<float>(k / 2) * rowStep}, card);
            auto& b = button.addComponent<engine::ui::Button>();
            b.targetGraphic = button.getComponent<engine::ui::Image>();
            kit::text(s, button, "Caption", maps[i].name, 28, {0.5f, 0.0f}, {0, 34}, {210, 44},
                      engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.82f, 0.35f, 1.0f});
            // A score of 0 stands for no run, so a run that scored nothing also reads "No run
            // yet".
            const std::string bestText = best.score > 0 ? "Best " + std::to_string(best.score) + "\n" +
                                                              std::to_string(best.waves) + " waves, " +
                                                              std::to_string(best.kills) + " kills"
                                                        : "No run yet";
            kit::text(s, button, "Best", bestText, 22, {0.5f, 1.0f}, {0, -70}, {200, 80},
                      engine::ui::TextAnchor::MiddleCenter, {0.85f, 0.85f, 0.85f, 1.0f});
            kit::focusRing(s, button, b, card);
            // The index is copied, as the loop variable is gone by the time of a click, and the
            // chooser is held by a reference that is tested before use.
            b.onClick.add([ref = engine::ComponentRef<ChooseEndlessMap>(chooser), i] {
                if (auto* c = ref.get()) c->choose(static_cast<int>(i));
            });
            if (!first) first = &b;
        }
        // `first` is set by now: the loop over `from` runs only while maps remain, so a page has
        // at least one card.
        pages.pages.push_back({page.ref(), engine::ComponentRef<engine::ui::Selectable>(first)});
    }

    auto& backButton = kit::button(s, canvas, "btnBack", "BACK", {0.0f, 1.0f}, {40, -40}, {240, kit::kTouch}, 32,
                                   kit::Style::Secondary);
    backButton.onClick.add(kit::call(chooser, &ChooseEndlessMap::back));
    // Turning the pages as in mission selection; with one page both buttons stay hidden.
    menukit::pageButtons(s, canvas, pages);

    auto& scope = menukit::scopeOf(canvas);
    // There is a front page even without maps of the player's own, because the five built-in ones
    // are listed unconditionally.
    scope.firstSelected = pages.pages.front().first;
    scope.onCancel.add(kit::call(chooser, &ChooseEndlessMap::back));
    chooser.animator = menukit::fade(s);
}

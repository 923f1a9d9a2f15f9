/*
 * Builds the screen shown after a mission: a title, a panel with stars, kills and coins, and a
 * button to go on. The layout is fixed here, while the MissionComplete component receives the star
 * image, the number texts, the sounds and the fade's animator to work with. KEY::currentMission is
 * read once during the build, so it must already hold the finished mission's number. The player
 * leaves through the button, which calls MissionComplete::OK.
 */
#include <string>

#include "engine/render/FontCache.h"
#include "game/content/ContentTable.h"
#include "game/missions/MissionComplete.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/KEY.h"

void buildResultsScene(engine::Scene& s) {
    auto& assets = content::Library::shared();
    engine::GameObject& root = s.createObject("MissionComplete");
    auto& results = root.addComponent<MissionComplete>();

    engine::GameObject& canvas = menukit::canvas(s, "ResultsCanvas");
    menukit::hasUprightLayout(canvas);
    menukit::backdrop(s, canvas, 0.6f);
    auto& title = menukit::title(s, canvas, "Title", "MISSION COMPLETE", 72, {0.5f, 0.0f}, {0, 50}, {1000, 90});
    // A second placement for the upright layout, narrower and in smaller type: 680 wide at size 52
    // instead of 1000 at 72.
    menukit::uprightTitle(title, {0.5f, 0.0f}, {0, 120}, {680, 90}, 52);
    engine::GameObject& panel = kit::image(s, canvas, "Panel", "ui_panel", {0.5f, 0.5f}, {0, 30}, {620, 380});
    // The panel's title band names the mission just finished.
    kit::text(s, panel, "PanelTitle", "MISSION " + std::to_string(KEY::currentMission), 38, {0.5f, 0.0f}, {0, 14},
              {580, 60})
        .setFont(engine::FontCache::kSansBold);
    auto& stars = kit::image(s, panel, "Stars", "ui_stars_0", {0.5f, 0.0f}, {0, 74}, {380, 84});
    results.starImg = *stars.getComponent<engine::ui::Image>();
    // The sprites go in by rising number, so an index equals the number in the name: sprites[3] is
    // "ui_stars_3". There are six entries, as no stars is a picture too.
    for (int n = 0; n <= 5; ++n) results.sprites.push_back(assets.sprite("ui_stars_" + std::to_string(n)));
    // The label starts empty; its Text goes to the results component below.
    engine::GameObject& kills = menukit::iconLabel(s, panel, "Kills", "icon_skull", "", 40, {0.5f, 0.0f}, {-60, 170},
                                                   {300, 64});
    // The caption's middle meets that of the icon row to within a unit: 186 + 15 = 201 against 170
    // + 32 = 202. The coin row keeps the same offsets 90 units lower.
    kit::text(s, panel, "KillsCaption", "ZOMBIES KILLED", 22, {0.5f, 0.0f}, {110, 186}, {240, 30},
              engine::ui::TextAnchor::MiddleLeft, {0.85f, 0.85f, 0.85f, 1.0f});
    engine::GameObject& coins = menukit::iconLabel(s, panel, "Coins", "icon_coin", "", 40, {0.5f, 0.0f}, {-60, 260},
                                                   {300, 64});
    kit::text(s, panel, "CoinsCaption", "COINS PICKED UP", 22, {0.5f, 0.0f}, {110, 276}, {240, 30},
              engine::ui::TextAnchor::MiddleLeft, {0.85f, 0.85f, 0.85f, 1.0f});
    // Relies on iconLabel adding its text as the second child, after the icon; a change to that
    // order must be followed here and for the coins.
    results.txtZombie = *kills.child(1)->getComponent<engine::ui::Text>();
    results.txtCoin = *coins.child(1)->getComponent<engine::ui::Text>();
    results.clickSound = menukit::sound(s, canvas, "Click", "button_click");
    results.sound = menukit::sound(s, canvas, "Fanfare", "fanfare");

    auto& ok = kit::button(s, canvas, "btnOK", "CONTINUE", {0.5f, 1.0f}, {0, -40}, {340, 90}, 40);
    ok.onClick.add(kit::call(results, &MissionComplete::OK));
    auto& scope = menukit::scopeOf(canvas);
    scope.firstSelected = ok;
    results.animator = menukit::fade(s);
}

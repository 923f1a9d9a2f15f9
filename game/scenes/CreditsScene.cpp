/*
 * Builds the credits screen: a panel with the game's name, the team, a table of libraries with
 * their licences, and a BACK button under it. The table's rows come from kLibraries, so a library
 * is credited by adding an entry there. Elements are placed first for the wide layout, and those
 * that must move get a second placement through menukit::upright. The button's click and the
 * canvas scope's cancel both end in BackButton::backHome.
 */
#include "game/menus/BackButton.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"

namespace {

using engine::ui::TextAnchor;

// What the game is made with, and under which terms.
struct Library {
    // Also names the row's text objects ("Box2D", "Box2DUse", "Box2DLicence"), so a distinct name
    // keeps the objects of two rows apart.
    const char* name;
    const char* use;
    const char* licence;
};
const Library kLibraries[] = {
    {"SDL2", "window, input, sound", "zlib licence"},
    {"SDL2_ttf, FreeType", "text", "zlib licence; FreeType licence"},
    {"SDL2_image, libpng", "pictures", "zlib licence; libpng licence"},
    {"Box2D", "physics", "MIT licence"},
    {"SQLite", "saved progress", "public domain"},
    {"DejaVu fonts", "letters", "Bitstream Vera licence (free)"},
};

}  // namespace

void buildCreditsScene(engine::Scene& s) {
    engine::GameObject& canvas = menukit::canvas(s, "CreditsCanvas");
    menukit::hasUprightLayout(canvas);
    menukit::backdrop(s, canvas, 0.75f);
    menukit::title(s, canvas, "Title", "CREDITS", 64, {0.5f, 0.0f}, {0, 30}, {800, 80});
    // Upright the panel is narrower and taller (its title band with it): each library takes two
    // lines, its licence under it.
    engine::GameObject& panel = kit::image(s, canvas, "Panel", "ui_panel", {0.5f, 0.0f}, {0, 120}, {1040, 470});
    menukit::upright(panel, {0.5f, 0.0f}, {0, 130}, {680, 840});
    kit::text(s, panel, "Game", "DEAD TOWN", 34, {0.5f, 0.0f}, {0, 18}, {960, 44}, TextAnchor::MiddleCenter,
              {1.0f, 0.82f, 0.35f, 1.0f});
    auto& team = kit::text(s, panel, "Team", "Design, code, pictures, sounds and music: the Dead Town team.\n"
                                             "Every picture, sound and song is made by the game's own code.",
                           24, {0.5f, 0.0f}, {0, 94}, {960, 60}, TextAnchor::MiddleCenter);  // under the title band
    menukit::upright(team.gameObject(), {0.5f, 0.0f}, {0, 162}, {620, 120});
    auto& madeWith = kit::text(s, panel, "MadeWith", "MADE WITH", 26, {0.5f, 0.0f}, {0, 160}, {960, 36},
                               TextAnchor::MiddleCenter, {1.0f, 0.82f, 0.35f, 1.0f});
    menukit::upright(madeWith.gameObject(), {0.5f, 0.0f}, {0, 290}, {620, 36});
    // Tops of the next row in the two layouts, measured from the panel's top. Wide rows step by
    // 36, so the six start at 200, 236 and on to 380; upright ones step by 74, from 336 to 706. A
    // seventh would start at 416 or 780, close to the "Thanks" line at the panel's bottom, so a
    // longer list needs a taller panel or smaller steps.
    float y = 200, upY = 336;
    for (const Library& l : kLibraries) {
        // Each on one line: the longest use ("window, input, sound") needs about 230 units.
        auto& name = kit::text(s, panel, l.name, l.name, 24, {0.0f, 0.0f}, {60, y}, {290, 34}, TextAnchor::MiddleLeft);
        auto& use = kit::text(s, panel, std::string(l.name) + "Use", l.use, 22, {0.0f, 0.0f}, {350, y}, {280, 34},
                              TextAnchor::MiddleLeft, {0.8f, 0.8f, 0.8f, 1.0f});
        auto& licence = kit::text(s, panel, std::string(l.name) + "Licence", l.licence, 22, {0.0f, 0.0f}, {640, y},
                                  {370, 34}, TextAnchor::MiddleLeft, {0.8f, 0.8f, 0.8f, 1.0f});
        menukit::upright(name.gameObject(), {0.0f, 0.0f}, {40, upY}, {300, 34});
        menukit::upright(use.gameObject(), {0.0f, 0.0f}, {350, upY}, {300, 34});
        // The third column becomes a second line here: 32 under the name and 600 wide. The upright
        // step of 74 has to cover both lines, 32 + 34 = 66.
        menukit::upright(licence.gameObject(), {0.0f, 0.0f}, {40, upY + 32}, {600, 34});
        y += 36;
        upY += 74;
    }
    kit::text(s, panel, "Thanks", "Thank you for playing.", 24, {0.5f, 1.0f}, {0, -16}, {960, 34},
              TextAnchor::MiddleCenter);

    engine::GameObject& backObject = s.createObject("Back");
    auto& back = backObject.addComponent<BackButton>();
    back.clickSound = menukit::sound(s, canvas, "Click", "button_click");
    auto& home = kit::button(s, canvas, "btnBack", "BACK", {0.5f, 1.0f}, {0, -30}, {260, kit::kTouch}, 34,
                                 kit::Style::Secondary);
    home.onClick.add(kit::call(back, &BackButton::backHome));
    auto& scope = menukit::scopeOf(canvas);
    scope.firstSelected = home;
    scope.onCancel.add(kit::call(back, &BackButton::backHome));
    // The handlers above run only on a later press, so the animator can be set after them.
    back.animator = menukit::fade(s);
}

/*
 * Builds the screen shown when the game is won: a title, a short story text, a picture of stars
 * and one button. The button leads to EndGameScence::OK, which is also given the click sound and
 * the fade's animator.
 */
#include "game/menus/EndGameScence.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"

void buildGameEndScene(engine::Scene& s) {
    engine::GameObject& canvas = menukit::canvas(s, "GameEndCanvas");
    menukit::hasUprightLayout(canvas);
    menukit::backdrop(s, canvas, 0.35f);
    auto& title = menukit::title(s, canvas, "Title", "THE TOWN IS SAFE", 88, {0.5f, 0.0f}, {0, 90}, {1100, 110});
    menukit::uprightTitle(title, {0.5f, 0.0f}, {0, 200}, {680, 110}, 54);
    auto& story = kit::text(s, canvas, "Story",
              "The boss is down and the last of the horde with it.\n"
              "The streets are quiet again. For now.",
              32, {0.5f, 0.5f}, {0, 0}, {1000, 120}, engine::ui::TextAnchor::MiddleCenter,
              {0.95f, 0.92f, 0.85f, 1.0f});
    menukit::upright(story.gameObject(), {0.5f, 0.5f}, {0, 0}, {640, 200});
    // Has no upright placement, and neither has the button: both are anchored to the middle line
    // and narrow enough, at 360 and 340 units, for the tall layout.
    kit::image(s, canvas, "Stars", "ui_stars_5", {0.5f, 0.5f}, {0, 110}, {360, 80});

    engine::GameObject& root = s.createObject("GameEnd");
    auto& end = root.addComponent<EndGameScence>();
    end.clickSound = menukit::sound(s, canvas, "Click", "button_click");
    auto& ok = kit::button(s, canvas, "btnOK", "MAIN MENU", {0.5f, 1.0f}, {0, -50}, {340, 90}, 40);
    ok.onClick.add(kit::call(end, &EndGameScence::OK));
    menukit::scopeOf(canvas).firstSelected = ok;
    end.animator = menukit::fade(s);
}

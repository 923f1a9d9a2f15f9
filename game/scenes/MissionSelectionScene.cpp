/*
 * Builds the mission selection scene as a list of pages: the four missions, then the maps from the
 * maps folder, then the endless night once it is open. Each page is made as a root with a row of
 * cards; the row is filled first, and then the root and its first button are handed to MenuPages.
 * A chosen card calls ChooseMissionController, except that of a broken map, which opens the error
 * dialog. That dialog is created after the cards that open it, so the two are joined by a shared
 * holder filled in near the end. One click sound and one fade animator serve the chooser and the
 * back button alike.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentTable.h"
#include "game/menus/BackButton.h"
#include "game/menus/ChooseMissionController.h"
#include "game/menus/MenuPages.h"
#include "game/scenes/MapFolder.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/CustomMap.h"
#include "game/state/SaveLoadManager.h"

namespace {

// Both arrays are indexed by mission number less one. A fifth mission needs an entry in each and a
// higher bound in the loop of addMissions.
const char* const kMissionNames[4] = {"THE STREETS", "THE GATE", "LIGHTS OUT", "THE BIG ONE"};
const char* const kMissionHints[4] = {"Clear the road and reach the safe zone",
                                      "Find the key that opens the gate",
                                      "Find a flashlight to get through the dark",
                                      "Seventy kills, then face the boss"};

// A slow swell that marks a mission not yet finished.
engine::AnimatorControllerPtr unfinishedPulse() {
    // Built on the first call and then shared by all the mission cards, so a change to the
    // controller shows on each of them.
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Unfinished");
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Pulse";
        clip->length = 1.2f;
        // The last key falls on the clip's length and returns to the scale of the first, so the
        // swell ends where it began.
        clip->addCurve(engine::AnimatedProperty::ScaleX, {{0.0f, 1.0f}, {0.6f, 1.05f}, {1.2f, 1.0f}});
        clip->addCurve(engine::AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.6f, 1.05f}, {1.2f, 1.0f}});
        c->addState("Pulse", clip, true);
        return c;
    }();
    return controller;
}

}  // namespace

namespace {

// Cards a page holds, side by side (two rows of two upright), and their size and spacing in
// canvas units.
constexpr int kCardsPerPage = 4;
// The steps below are the card's size plus a gap of 20: 270 + 20 = 290 across and 330 + 20 = 350
// down. Change them together, or cards overlap.
constexpr engine::Vec2 kCard{270, 330};
constexpr float kCardStep = 290.0f;
constexpr float kRowStep = 350.0f;

// A page of the selection: a heading and a row for up to four cards.
engine::GameObject& page(engine::Scene& s, engine::GameObject& canvas, const std::string& name,
                         const std::string& heading) {
    engine::GameObject& root = kit::rect(s, canvas, name, {0.5f, 0.0f}, {0, 0}, {1280, 720});
    menukit::upright(root, {0.5f, 0.0f}, {0, 0}, {720, 1280});
    auto& title = kit::text(s, root, "Heading", heading, 30, {0.5f, 0.0f}, {0, 126}, {900, 40},
                            engine::ui::TextAnchor::MiddleCenter, {0.92f, 0.88f, 0.8f, 1.0f});
    menukit::upright(title.gameObject(), {0.5f, 0.0f}, {0, 150}, {680, 40});
    // Four steps make 1160 units: the first card starts at 10 and the fourth ends at 10 + 3 * 290
    // + 270 = 1150, leaving 10 at each side. Upright, the row becomes 580 wide and 330 + 350 = 680
    // high, enough for two by two.
    engine::GameObject& cards = kit::rect(s, root, "Cards", {0.5f, 0.5f}, {0, 30}, {kCardsPerPage * kCardStep, kCard.y});
    menukit::upright(cards, {0.5f, 0.5f}, {0, 20}, {2 * kCardStep, kCard.y + kRowStep});
    // The caller gets the row to fill, not the page, and reaches the page through parent(). Keep
    // the row a direct child of the root, or MenuPages is given the wrong object.
    return cards;
}

// A card's place: `k` from 0 in a row of four, or in two rows of two upright.
void placeCard(engine::GameObject& card, int k) {
    // The integer division picks the row and the remainder the column: k = 3 gives x = 290 + 10 =
    // 300 and y = 350, the lower right place.
    menukit::upright(card, {0.0f, 0.0f}, {(k % 2) * kCardStep + 10.0f, (k / 2) * kRowStep}, kCard);
}

// The four missions, as they open one after another.
engine::ui::Button* addMissions(engine::Scene& s, engine::GameObject& row, ChooseMissionController& chooser) {
    engine::ui::Button* first = nullptr;
    for (int n = 1; n <= 4; ++n) {
        const float x = (n - 1) * kCardStep + 10.0f;
        const std::string number = std::to_string(n);
        // Behind a closed mission's button: the locked card, seen while the button is hidden.
        if (n > 1 && s.engine().prefs().getInt("UNLOCK_MISSION_" + number, 0) != 1) {
            // Made in addition to the button, not in its place, and before it, so that it lies
            // underneath. A missing preference reads as 0, so with nothing stored missions 2 to 4
            // each get a locked card.
            engine::GameObject& locked = kit::image(s, row, "Locked" + number, "ui_panel", {0.0f, 0.5f}, {x, 0}, kCard,
                                                    {0.55f, 0.55f, 0.6f, 1.0f});
            placeCard(locked, n - 1);
            kit::image(s, locked, "LockIcon", "icon_lock", {0.5f, 0.5f}, {0, -20}, {96, 96});
            kit::text(s, locked, "LockedName", "MISSION " + number, 30, {0.5f, 0.0f}, {0, 28}, {240, 40});
            kit::text(s, locked, "LockedHint", "Finish mission " + std::to_string(n - 1) + " to open", 22,
                      {0.5f, 1.0f}, {0, -36}, {230, 60}, engine::ui::TextAnchor::MiddleCenter, {0.8f, 0.8f, 0.8f, 1});
        }

        // The button: child 0 its caption, child 1 its stars, an animator for the unfinished.
        engine::GameObject& button = kit::image(s, row, "Mission" + number, "ui_panel", {0.0f, 0.5f}, {x, 0}, kCard);
        // The same place as the locked card's, so the two cover each other in both layouts.
        placeCard(button, n - 1);
        auto& b = button.addComponent<engine::ui::Button>();
        b.targetGraphic = button.getComponent<engine::ui::Image>();
        kit::text(s, button, "Caption", "MISSION " + number, 34, {0.5f, 0.0f}, {0, 26}, {250, 44},
                  engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.82f, 0.35f, 1.0f});
        auto& stars = kit::image(s, button, "Stars", "ui_stars_0", {0.5f, 1.0f}, {0, -40}, {234, 52});
        // The stars take no clicks, so a press on them reaches the card's button.
        stars.getComponent<engine::ui::Image>()->raycastTarget = false;
        kit::text(s, button, "Name", kMissionNames[n - 1], 28, {0.5f, 0.0f}, {0, 100}, {250, 40});
        kit::text(s, button, "Hint", kMissionHints[n - 1], 21, {0.5f, 0.0f}, {0, 146}, {236, 80},
                  engine::ui::TextAnchor::UpperCenter, {0.85f, 0.85f, 0.85f, 1.0f});
        auto& pulse = button.addComponent<engine::Animator>(unfinishedPulse());
        // Starts off, because only unfinished missions should swell and this function doesn't
        // decide which those are.
        pulse.setEnabled(false);
        kit::focusRing(s, button, b, kCard);
        // The number is copied because the loop variable is gone by the time of a click. The
        // controller is held by a reference that is checked on use.
        b.onClick.add([ref = engine::ComponentRef<ChooseMissionController>(chooser), n] {
            if (auto* c = ref.get()) c->selectMission(n);
        });
        if (!first) first = &b;
    }
    return first;
}

// The card of a map from the maps folder, "Map" + its place in the list from 1: its name and
// its best stars, or for a map that cannot be played a warning mark; choosing that one shows
// why instead of starting it.
engine::ui::Button& addMapCard(engine::Scene& s, engine::GameObject& row, int number, int k,
                               const MapFolder::Map& map, ChooseMissionController& chooser,
                               const std::function<void(const MapFolder::Map&)>& showErrors) {
    const bool broken = !map.errors.empty();
    // `k` is the place on this page, while `number` counts through the whole list: the sixth map
    // is "Map6" with k = 1, at x = 300.
    const float x = static_cast<float>(k) * kCardStep + 10.0f;
    engine::GameObject& card = kit::image(s, row, "Map" + std::to_string(number), "ui_panel", {0.0f, 0.5f}, {x, 0},
                                          kCard, broken ? engine::Color{0.8f, 0.62f, 0.6f, 1.0f} : engine::Color::white());
    placeCard(card, k);
    auto& b = card.addComponent<engine::ui::Button>();
    b.targetGraphic = card.getComponent<engine::ui::Image>();
    kit::text(s, card, "Caption", map.name, 30, {0.5f, 0.0f}, {0, 22}, {250, 84}, engine::ui::TextAnchor::MiddleCenter,
              {1.0f, 0.82f, 0.35f, 1.0f});
    if (broken) {
        kit::image(s, card, "Warning", "icon_warning", {0.5f, 0.5f}, {0, 10}, {88, 88})
            .getComponent<engine::ui::Image>()->raycastTarget = false;
        kit::text(s, card, "Hint", "This map has errors. Choose it to see them.", 21, {0.5f, 1.0f}, {0, -30},
                  {236, 70}, engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.85f, 0.8f, 1.0f});
        // Copies the map with its errors and the callback, since the list they come from is local
        // to the scene's builder and ends with it.
        b.onClick.add([map, showErrors] { showErrors(map); });
    } else {
        const int best = CustomMap::bestStars(s.engine().prefs(), map.path);
        // Scores from 2 to 5 pick the picture of that number; any other value falls back to
        // "ui_stars_0", so an odd stored score can't ask for a picture that has no name here.
        auto& stars = kit::image(s, card, "Stars", "ui_stars_" + std::to_string(best >= 2 && best <= 5 ? best : 0),
                                 {0.5f, 1.0f}, {0, -40}, {234, 52});
        stars.getComponent<engine::ui::Image>()->raycastTarget = false;
        kit::text(s, card, "Hint", best > 0 ? "Best so far" : "Not finished yet", 21, {0.5f, 1.0f}, {0, -100},
                  {236, 40}, engine::ui::TextAnchor::MiddleCenter, {0.85f, 0.85f, 0.85f, 1.0f});
        b.onClick.add([ref = engine::ComponentRef<ChooseMissionController>(chooser), path = map.path, name = map.name] {
            if (auto* c = ref.get()) c->selectMap(path, name);
        });
    }
    kit::focusRing(s, card, b, kCard);
    return b;
}

}  // namespace

void buildMissionSelectionScene(engine::Scene& s) {
    auto& assets = content::Library::shared();
    s.createObject("SaveLoad").addComponent<SaveLoadManager>();
    engine::GameObject& canvas = menukit::canvas(s, "MissionCanvas");
    menukit::hasUprightLayout(canvas);
    menukit::backdrop(s, canvas, 0.55f);
    auto& title = menukit::title(s, canvas, "Title", "CHOOSE A MISSION", 64, {0.5f, 0.0f}, {0, 40}, {900, 80});
    menukit::uprightTitle(title, {0.5f, 0.0f}, {0, 60}, {680, 80}, 54);

    engine::GameObject& controllerObject = s.createObject("ChooseMission");
    auto& chooser = controllerObject.addComponent<ChooseMissionController>();
    chooser.clickSound = menukit::sound(s, canvas, "Click", "button_click");
    // Pushed in order from 0, so a sprite's index is the number in its name.
    for (int n = 0; n <= 5; ++n) chooser.sprites.push_back(assets.sprite("ui_stars_" + std::to_string(n)));

    // The pages, in order: the four missions, then the player's own maps four to a page.
    // A new kind of play adds its pages after these.
    auto& pages = controllerObject.addComponent<MenuPages>();
    pages.clickSound = chooser.clickSound;
    engine::GameObject& missions = page(s, canvas, "MissionsPage", "");
    // This page is added whatever the save holds, so the list is never empty when its front is
    // read below.
    pages.pages.push_back({missions.parent()->ref(), engine::ComponentRef<engine::ui::Selectable>(addMissions(s, missions, chooser))});

    // Why a map of the folder cannot be played, shown instead of playing it (the dialog is
    // made last, to lie over the pages and their buttons).
    struct Why {
        engine::ObjectRef root;
        engine::ComponentRef<engine::ui::Text> text;
    };
    // The cards copy showErrors before the dialog exists. Because the copies share this holder,
    // filling it in later reaches them all, and their hold on it keeps it alive after this
    // function returns.
    auto why = std::make_shared<Why>();
    auto showErrors = [why, click = chooser.clickSound](const MapFolder::Map& map) {
        if (auto* c = click.get()) c->play();
        std::string lines;
        constexpr size_t kShown = 8;
        // Shows at most eight errors: with eleven, eight lines and then "(and 3 more)"; with
        // exactly eight, no closing line. The first line gets no line break before it.
        for (size_t i = 0; i < map.errors.size() && i < kShown; ++i) lines += (i ? "\n" : "") + map.errors[i];
        if (map.errors.size() > kShown) lines += "\n(and " + std::to_string(map.errors.size() - kShown) + " more)";
        if (auto* t = why->text.get()) t->text = lines;
        if (auto* r = why->root.get()) r->setActive(true);
    };

    const std::vector<MapFolder::Map> maps = MapFolder::list();
    // Nine maps give pages starting at 0, 4 and 8, the last with a single card; an empty folder
    // gives no page at all.
    for (size_t i = 0; i < maps.size(); i += kCardsPerPage) {
        const int number = static_cast<int>(i / kCardsPerPage) + 1;
        engine::GameObject& row = page(s, canvas, "MapsPage" + std::to_string(number), "YOUR MAPS");
        engine::ui::Button* first = nullptr;
        for (size_t k = i; k < maps.size() && k < i + kCardsPerPage; ++k) {
            auto& b = addMapCard(s, row, static_cast<int>(k) + 1, static_cast<int>(k - i), maps[k], chooser, showErrors);
            if (!first) first = &b;
        }
        // `first` is set here, since the outer loop runs only while at least one map is left for
        // the page.
        pages.pages.push_back({row.parent()->ref(), engine::ComponentRef<engine::ui::Selectable>(first)});
    }

    // Last, once mission 1 is finished: the endless night, whose card leads to its map choice.
    if (ChooseMissionController::endlessOpen(s.engine().prefs())) {
        engine::GameObject& row = page(s, canvas, "EndlessPage", "SURVIVE AS LONG AS YOU CAN");
        // Centred in its row, so unlike the other cards it needs no second place for the upright
        // layout.
        engine::GameObject& card = kit::image(s, row, "EndlessNight", "ui_panel", {0.5f, 0.5f}, {0, 0}, kCard,
                                              {0.75f, 0.8f, 1.0f, 1.0f});
        auto& b = card.addComponent<engine::ui::Button>();
        b.targetGraphic = card.getComponent<engine::ui::Image>();
        kit::text(s, card, "Caption", "ENDLESS NIGHT", 30, {0.5f, 0.0f}, {0, 26}, {250, 44},
                  engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.82f, 0.35f, 1.0f});
        kit::text(s, card, "Hint", "Waves without end and one life, on the map you choose", 22, {0.5f, 0.5f},
                  {0, 30}, {236, 120}, engine::ui::TextAnchor::MiddleCenter, {0.85f, 0.85f, 0.85f, 1.0f});
        kit::focusRing(s, card, b, kCard);
        b.onClick.add(kit::call(chooser, &ChooseMissionController::selectEndless));
        pages.pages.push_back({row.parent()->ref(), engine::ComponentRef<engine::ui::Selectable>(b)});
    }

    engine::GameObject& backObject = s.createObject("Back");
    auto& back = backObject.addComponent<BackButton>();
    back.clickSound = chooser.clickSound;
    auto& backButton = kit::button(s, canvas, "btnBack", "BACK", {0.0f, 1.0f}, {40, -40}, {240, kit::kTouch}, 32,
                                   kit::Style::Secondary);
    backButton.onClick.add(kit::call(back, &BackButton::back));
    // Called after the last page is pushed, so the list it receives is complete.
    menukit::pageButtons(s, canvas, pages);

    menukit::Dialog dialog =
        menukit::dialog(s, canvas, "MapErrorsDialog", "THIS MAP HAS ERRORS", {1100, 560}, {680, 900});
    // From here on showErrors has a dialog to fill and show.
    why->root = dialog.root.ref();
    why->text = kit::text(s, dialog.panel, "Errors", "", 21, {0.5f, 0.0f}, {0, 90}, {1040, 330},
                          engine::ui::TextAnchor::UpperLeft, {1.0f, 0.9f, 0.88f, 1.0f});
    menukit::upright(why->text->gameObject(), {0.5f, 0.0f}, {0, 90}, {620, 660});
    auto& whyOk = kit::button(s, dialog.panel, "btnOK", "OK", {0.5f, 1.0f}, {0, -30}, {240, kit::kTouch}, 32);
    dialog.frame.defaultButton = whyOk;
    auto close = [root = dialog.root.ref(), click = chooser.clickSound] {
        if (auto* c = click.get()) c->play();
        if (auto* r = root.get()) r->setActive(false);
    };
    whyOk.onClick.add(close);
    // The dialog has its own cancel action, which only closes it; the canvas's cancel below leaves
    // the scene.
    menukit::scopeOf(dialog.root).onCancel.add(close);

    auto& scope = menukit::scopeOf(canvas);
    scope.firstSelected = pages.pages.front().first;
    scope.onCancel.add(kit::call(back, &BackButton::back));
    // Hidden only after its parts are linked; showErrors turns it on again.
    dialog.root.setActive(false);

    // Both ways out of the scene, a choice and the back button, use the same fade.
    chooser.animator = menukit::fade(s);
    back.animator = chooser.animator;
}

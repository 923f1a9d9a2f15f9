#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentTable.h"
#include "game/menus/BackButton.h"
#include "game/menus/ChooseMissionController.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/SaveLoadManager.h"

namespace {

const char* const kMissionNames[4] = {"THE STREETS", "THE GATE", "LIGHTS OUT", "THE BIG ONE"};
const char* const kMissionHints[4] = {"Clear the road and reach the safe zone",
                                      "Find the key that opens the gate",
                                      "Find a flashlight to get through the dark",
                                      "Seventy kills, then face the boss"};

// A slow swell that marks a mission not yet finished.
engine::AnimatorControllerPtr unfinishedPulse() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Unfinished");
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Pulse";
        clip->length = 1.2f;
        clip->addCurve(engine::AnimatedProperty::ScaleX, {{0.0f, 1.0f}, {0.6f, 1.05f}, {1.2f, 1.0f}});
        clip->addCurve(engine::AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.6f, 1.05f}, {1.2f, 1.0f}});
        c->addState("Pulse", clip, true);
        return c;
    }();
    return controller;
}

}  // namespace

void buildMissionSelectionScene(engine::Scene& s) {
    auto& assets = content::Library::shared();
    s.createObject("SaveLoad").addComponent<SaveLoadManager>();
    engine::GameObject& canvas = menukit::canvas(s, "MissionCanvas");
    menukit::backdrop(s, canvas, 0.55f);
    menukit::title(s, canvas, "Title", "CHOOSE A MISSION", 64, {0.5f, 0.0f}, {0, 40}, {900, 80});

    engine::GameObject& controllerObject = s.createObject("ChooseMission");
    auto& chooser = controllerObject.addComponent<ChooseMissionController>();
    chooser.clickSound = menukit::sound(s, canvas, "Click", "button_click");
    for (int n = 0; n <= 5; ++n) chooser.sprites.push_back(assets.sprite("ui_stars_" + std::to_string(n)));

    const engine::Vec2 card{270, 330};
    engine::GameObject& row = kit::rect(s, canvas, "Missions", {0.5f, 0.5f}, {0, 30}, {4 * 290.0f, card.y});
    engine::ui::Button* first = nullptr;
    for (int n = 1; n <= 4; ++n) {
        const float x = (n - 1) * 290.0f + 10.0f;
        const std::string number = std::to_string(n);
        // Behind a closed mission's button: the locked card, seen while the button is hidden.
        if (n > 1 && s.engine().prefs().getInt("UNLOCK_MISSION_" + number, 0) != 1) {
            engine::GameObject& locked = kit::image(s, row, "Locked" + number, "ui_panel", {0.0f, 0.5f}, {x, 0}, card,
                                                    {0.55f, 0.55f, 0.6f, 1.0f});
            kit::image(s, locked, "LockIcon", "icon_lock", {0.5f, 0.5f}, {0, -20}, {96, 96});
            kit::text(s, locked, "LockedName", "MISSION " + number, 30, {0.5f, 0.0f}, {0, 28}, {240, 40});
            kit::text(s, locked, "LockedHint", "Finish mission " + std::to_string(n - 1) + " to open", 22,
                      {0.5f, 1.0f}, {0, -36}, {230, 60}, engine::ui::TextAnchor::MiddleCenter, {0.8f, 0.8f, 0.8f, 1});
        }

        // The button: child 0 its caption, child 1 its stars, an animator for the unfinished.
        engine::GameObject& button = kit::image(s, row, "Mission" + number, "ui_panel", {0.0f, 0.5f}, {x, 0}, card);
        auto& b = button.addComponent<engine::ui::Button>();
        b.targetGraphic = button.getComponent<engine::ui::Image>();
        kit::text(s, button, "Caption", "MISSION " + number, 34, {0.5f, 0.0f}, {0, 26}, {250, 44},
                  engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.82f, 0.35f, 1.0f});
        auto& stars = kit::image(s, button, "Stars", "ui_stars_0", {0.5f, 1.0f}, {0, -40}, {234, 52});
        stars.getComponent<engine::ui::Image>()->raycastTarget = false;
        kit::text(s, button, "Name", kMissionNames[n - 1], 28, {0.5f, 0.0f}, {0, 100}, {250, 40});
        kit::text(s, button, "Hint", kMissionHints[n - 1], 21, {0.5f, 0.0f}, {0, 146}, {236, 80},
                  engine::ui::TextAnchor::UpperCenter, {0.85f, 0.85f, 0.85f, 1.0f});
        auto& pulse = button.addComponent<engine::Animator>(unfinishedPulse());
        pulse.setEnabled(false);
        kit::focusRing(s, button, b, card);
        b.onClick.add([ref = engine::ComponentRef<ChooseMissionController>(chooser), n] {
            if (auto* c = ref.get()) c->selectMission(n);
        });
        if (!first) first = &b;
    }

    engine::GameObject& backObject = s.createObject("Back");
    auto& back = backObject.addComponent<BackButton>();
    back.clickSound = chooser.clickSound;
    auto& backButton = kit::button(s, canvas, "btnBack", "BACK", {0.0f, 1.0f}, {40, -40}, {240, 76}, 32,
                                       kit::Style::Secondary);
    backButton.onClick.add(kit::call(back, &BackButton::back));

    auto& scope = menukit::scopeOf(canvas);
    scope.firstSelected = first;
    scope.onCancel.add(kit::call(back, &BackButton::back));

    chooser.animator = menukit::fade(s);
    back.animator = chooser.animator;
}

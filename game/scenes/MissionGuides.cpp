#include "game/scenes/MissionGuides.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/FPSDisplay.h"
#include "game/hud/HudLayout.h"
#include "game/hud/HudRects.h"
#include "game/hud/ObjectiveArrow.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/SceneKit.h"

HudRects& buildMissionGuides(engine::Scene& s, const MissionHud& hud) {
    engine::GameObject& guides = s.createObject("Guides", hud.canvas);
    guides.addComponent<engine::ui::RectTransform>().stretch();
    auto& arrow = guides.addComponent<ObjectiveArrow>();
    arrow.canvas = *hud.canvas->getComponent<engine::ui::Canvas>();
    engine::GameObject& head = kit::image(s, guides, "GoalArrow", "icon_goal", {0, 0}, {0, 0}, {56, 56});
    head.getComponent<engine::ui::Image>()->raycastTarget = false;
    arrow.arrow = *head.getComponent<engine::ui::Image>();
    auto& label = kit::text(s, guides, "GoalDistance", "", 24, {0, 0}, {0, 0}, {120, 32},
                            engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.9f, 0.45f, 1.0f});
    label.raycastTarget = false;
    arrow.distance = label;
    arrow.layout = hud.layout;
    for (const char* name : {"CoinPanel", "BombPanel", "KillPanel", "AmmoPanel"})
        if (engine::GameObject* o = hud.canvas->findChild(name))
            arrow.topRow.push_back(*o->getComponent<engine::ui::RectTransform>());
    head.setActive(false);
    label.gameObject().setActive(false);

    auto& rects = hud.canvas->addComponent<HudRects>();
    rects.canvas = *hud.canvas->getComponent<engine::ui::Canvas>();
    rects.layout = hud.layout;
    for (const char* name : {"HealthIcon", "HealthBar", "LevelIcon", "ExpBar", "CoinPanel", "BombPanel", "AmmoPanel",
                             "KillPanel", "btnPause", "Joystick", "btnFire", "btnChangeGun", "btnBomb", "KeysHelp"})
        rects.add(hud.canvas->findChild(name));
    if (engine::GameObject* fps = s.find("FrameTime")) rects.frameTime = fps->getComponent<FPSDisplay>();
    return rects;
}

/*
 * Adds a minimap with its button, an arrow with the distance to the goal, and a boss name to a
 * mission's HUD. It looks up the HUD's existing parts by name, so they must be built before it
 * runs, and it hands their rectangles to the new components together with the shared layout. The
 * list of HUD rectangles is filled last, because it includes the minimap parts made here.
 */
#include "game/scenes/MissionGuides.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/BossBanner.h"
#include "game/hud/FPSDisplay.h"
#include "game/hud/HudLayout.h"
#include "game/hud/HudRects.h"
#include "game/hud/Minimap.h"
#include "game/hud/ObjectiveArrow.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/SceneKit.h"

HudRects& buildMissionGuides(engine::Scene& s, const MissionHud& hud) {
    // The HUD's canvas object must carry a Canvas: the pointer is used below without a check.
    auto* canvas = hud.canvas->getComponent<engine::ui::Canvas>();
    // The minimap (its walls come with the map), under the arrow.
    engine::GameObject& mapObject = s.createObject("Minimap", hud.canvas);
    mapObject.addComponent<engine::ui::RectTransform>().stretch();
    auto& minimap = mapObject.addComponent<Minimap>();
    minimap.canvas = *canvas;
    minimap.layout = hud.layout;
    // The picture and the button are given the same corner to start from.
    engine::GameObject& picture = kit::rect(s, mapObject, "MinimapView", {0, 0}, {Minimap::kMargin, 200},
                                            {Minimap::kWidth, Minimap::kWidth * 0.75f});
    auto& view = picture.addComponent<MinimapView>();
    view.raycastTarget = false;
    // The two refer to each other, so both links have to be set.
    view.minimap = minimap;
    minimap.view = view;
    auto& mapButton = kit::iconButton(s, mapObject, "btnMap", "icon_map", {0, 0}, {Minimap::kMargin, 200}, Minimap::kButton);
    mapButton.onClick.add(kit::call(minimap, &Minimap::toggle));
    minimap.button = mapButton.gameObject();
    // Not every HUD has all of these, and a missing one is skipped. One that is found must have a
    // RectTransform.
    for (const char* name : {"HealthIcon", "HealthBar", "LevelIcon", "ExpBar", "CoinPanel", "BombPanel"})
        if (engine::GameObject* o = hud.canvas->findChild(name))
            minimap.above.push_back(*o->getComponent<engine::ui::RectTransform>());

    engine::GameObject& guides = s.createObject("Guides", hud.canvas);
    guides.addComponent<engine::ui::RectTransform>().stretch();
    // The component sits on the parent, which stays active, and not on the arrow image, which is
    // switched off below.
    auto& arrow = guides.addComponent<ObjectiveArrow>();
    arrow.canvas = *canvas;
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
    // Both start hidden, since they have no goal to point at yet: the distance is empty and the
    // arrow lies in the corner.
    head.setActive(false);
    label.gameObject().setActive(false);

    // In the boss mission the objective panel names the boss once he is out.
    if (engine::ui::RectTransform* panel = hud.layout->questPanel.get()) {
        // Added wherever there is an objective panel, whatever the mission; without a panel no
        // banner is made.
        engine::GameObject& p = panel->gameObject();
        auto& banner = p.addComponent<BossBanner>();
        banner.layout = hud.layout;
        if (engine::GameObject* quest = p.findChild("txtQuest")) banner.objective = quest->getComponent<engine::ui::Text>();
        auto& name = kit::text(s, p, "txtBoss", BossBanner::kBossName, 28, {0.5f, 0.5f}, {0, 0}, {500, 50},
                               engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.55f, 0.45f, 1.0f});
        name.setFont(engine::FontCache::kSansBold);
        // The name is centred on the panel that holds the objective, so it starts disabled to keep
        // the two texts from showing together.
        name.setEnabled(false);
        banner.bossName = name;
    }

    auto& rects = hud.canvas->addComponent<HudRects>();
    rects.canvas = *canvas;
    rects.layout = hud.layout;
    // The names are looked up after the minimap is built, or "MinimapView" and "btnMap" would not
    // be found.
    for (const char* name : {"HealthIcon", "HealthBar", "LevelIcon", "ExpBar", "CoinPanel", "BombPanel", "AmmoPanel",
                             "KillPanel", "btnPause", "Joystick", "btnFire", "btnChangeGun", "btnBomb", "KeysHelp",
                             "MinimapView", "btnMap"})
        rects.add(hud.canvas->findChild(name));
    // Searched for in the whole scene, not just under the HUD's canvas, and left unset when there
    // is none.
    if (engine::GameObject* fps = s.find("FrameTime")) rects.frameTime = fps->getComponent<FPSDisplay>();
    return rects;
}

#include "game/scenes/MissionScaffold.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "game/content/ContentTable.h"
#include "game/hud/OnScreenControls.h"
#include "game/missions/QuestDialog.h"
#include "game/player/CameraController.h"
#include "game/player/Gun.h"
#include "game/player/PlayerController.h"
#include "game/scenes/Layers.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Templates.h"
#include "game/state/SaveLoadManager.h"

namespace {

// The fade overlay's animations: "FadeIn" darkens the screen in half a second.
engine::AnimatorControllerPtr fadeAnimations() {
    static engine::AnimatorControllerPtr c;
    if (c) return c;
    auto clear = std::make_shared<engine::AnimationClip>();
    clear->name = "fade_clear";
    clear->length = 0.1f;
    clear->addCurve(engine::AnimatedProperty::Alpha, {{0.0f, 0.0f}});
    auto dark = std::make_shared<engine::AnimationClip>();
    dark->name = "fade_in";
    dark->length = 0.5f;
    dark->addCurve(engine::AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.45f, 1.0f}});
    auto made = std::make_shared<engine::AnimatorController>("fade");
    const int sClear = made->addState("Clear", clear, true);
    const int sDark = made->addState("Dark", dark, false);
    made->setDefaultState(sClear);
    made->addAnyStateTransition(sDark, "FadeIn");
    c = made;
    return c;
}

QuestDialog& buildQuestDialog(engine::Scene& s, engine::GameObject& canvas) {
    // Child 0 the panel, child 1 the message (QuestDialog writes there), child 2 the OK button.
    engine::GameObject& root = s.createObject("questDialog", &canvas);
    root.addComponent<engine::ui::RectTransform>().stretch();
    root.addComponent<engine::ui::Image>().color = {0, 0, 0, 0.55f};  // dims the game and takes the touches
    kit::image(s, root, "Panel", "ui_panel", {0.5f, 0.5f}, {0, 0}, {760, 360});
    auto& message = kit::text(s, root, "Message", "", 34, {0.5f, 0.5f}, {0, -40}, {660, 200});
    message.color = {1, 1, 1, 1};
    engine::GameObject& ok = kit::image(s, root, "btnOK", "ui_button", {0.5f, 0.5f}, {0, 110}, {220, 84});
    auto& button = ok.addComponent<engine::ui::Button>();
    button.targetGraphic = ok.getComponent<engine::ui::Image>();
    kit::text(s, ok, "Label", "OK", 36, {0.5f, 0.5f}, {0, 0}, {200, 70});
    auto& dialog = root.addComponent<QuestDialog>();
    dialog.clickSound = root.addComponent<engine::AudioSource>(content::Library::shared().sound("button_click"));
    button.onClick.add(kit::call(dialog, &QuestDialog::OK));
    return dialog;
}

}  // namespace

MissionScaffold MissionScaffold::build(engine::Scene& s) {
    configureLayers(s.engine());
    MissionScaffold out;
    s.createObject("SaveLoad").addComponent<SaveLoadManager>();

    // The survivor (the map's player start moves it), with the camera rig following it.
    engine::GameObject& player = s.instantiate(*templates::player(), {0, 0}, 0.0f);
    out.player = &player;
    engine::GameObject& cameraObject = s.createObject("Main Camera");
    cameraObject.setTag(engine::Camera::kMainTag);
    auto& rig = cameraObject.addComponent<engine::VirtualCamera>();
    rig.follow = player;
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = 5.5f;
    camera.virtualCamera = rig;
    auto& shaker = cameraObject.addComponent<CameraController>();
    shaker.VirtualCamera = rig;

    engine::GameObject& canvas = s.createObject("HUD");
    canvas.addComponent<engine::ui::Canvas>();
    // The objective, top centre.
    engine::GameObject& questPanel = kit::image(s, canvas, "QuestPanel", "ui_panel", {0.5f, 0}, {0, 20}, {620, 60},
                                                {1, 1, 1, 0.85f});
    auto& quest = kit::text(s, questPanel, "txtQuest", "", 28, {0.5f, 0.5f}, {0, 0}, {600, 54});
    quest.gameObject().setName("txtQuest");
    engine::GameObject& ammo = kit::image(s, canvas, "AmmoPanel", "ui_panel", {1, 0}, {-24, 24}, {250, 64});
    kit::image(s, ammo, "AmmoIcon", "icon_ammo", {0, 0.5f}, {14, 0}, {40, 40});
    auto& ammoText = kit::text(s, ammo, "AmmoText", "", 30, {1, 0.5f}, {-16, 0}, {180, 56},
                               engine::ui::TextAnchor::MiddleRight);

    engine::GameObject& controls = s.createObject("Controls", &canvas);
    controls.setTag("GameController");
    controls.addComponent<engine::ui::RectTransform>().stretch();
    // Child 0 must be the joystick.
    engine::GameObject& base = kit::image(s, controls, "Joystick", "ui_joystick_base", {0, 1}, {60, -50}, {230, 230});
    auto& stick = base.addComponent<engine::ui::Joystick>();
    engine::GameObject& handle = kit::image(s, base, "Handle", "ui_joystick_handle", {0.5f, 0.5f}, {0, 0}, {100, 100});
    handle.getComponent<engine::ui::Image>()->raycastTarget = false;
    stick.handle = handle.getComponent<engine::ui::RectTransform>();
    stick.deadZone = 0.1f;

    auto* gun = player.child(0)->getComponent<Gun>();
    auto* pc = player.getComponent<PlayerController>();
    gun->ammoText = ammoText;
    gun->cameraController = shaker;
    auto& fire = kit::iconButton(s, controls, "btnFire", "icon_fire", {1, 1}, {-60, -60}, 170);
    fire.onClick.add(kit::call(*gun, &Gun::FireBullet));
    auto& change = kit::iconButton(s, controls, "btnChangeGun", "icon_gun_change", {1, 1}, {-250, -40}, 110);
    change.onClick.add(kit::call(*pc, &PlayerController::changeGun));
    auto& bomb = kit::iconButton(s, controls, "btnBomb", "icon_grenade", {1, 1}, {-80, -250}, 110);
    bomb.onClick.add(kit::call(*gun, &Gun::thrownBomb));
    auto& keys = controls.addComponent<OnScreenControls>();
    keys.gun = *gun;
    keys.player = *pc;

    out.questDialog = &buildQuestDialog(s, canvas);
    addPauseMenu(s, canvas, canvas.addComponent<engine::ui::CanvasGroup>(), {0, 0}, {24, 24});

    // Over everything: the fade that ends the mission.
    engine::GameObject& fade = s.createObject("Fade", &canvas);
    fade.setTag("fade_animation");
    fade.addComponent<engine::ui::RectTransform>().stretch();
    auto& black = fade.addComponent<engine::ui::Image>();
    black.color = {0, 0, 0, 0};
    black.raycastTarget = false;
    fade.addComponent<engine::Animator>(fadeAnimations());
    return out;
}

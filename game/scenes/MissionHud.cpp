#include "game/scenes/MissionHud.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/enemies/ZombieStatus.h"
#include "game/audio/SoundOnShow.h"
#include "game/audio/SoundOnTextChange.h"
#include "game/content/ContentTable.h"
#include "game/hud/BombUI.h"
#include "game/hud/ChangeGunButton.h"
#include "game/hud/CoinUI.h"
#include "game/hud/CountDownScript.h"
#include "game/hud/Crosshair.h"
#include "game/hud/DeadDialog.h"
#include "game/hud/EXPScript.h"
#include "game/hud/FPSDisplay.h"
#include "game/hud/HealthScript.h"
#include "game/hud/HudLayout.h"
#include "game/hud/NotificationScript.h"
#include "game/hud/OnScreenControls.h"
#include "game/player/Gun.h"
#include "engine/input/Input.h"
#include "game/player/PlayerController.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/InputBindings.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimatorController;

engine::AnimationClipPtr clip(AnimationClip c) { return std::make_shared<const AnimationClip>(std::move(c)); }

// The fade overlay: clear, a dim behind a dialog ("ShowMenu" in, "HideMenu" out) and black
// before a scene change ("FadeIn").
engine::AnimatorControllerPtr fadeAnimations() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>("fade");
        AnimationClip clear{"Clear"};
        clear.addCurve(AnimatedProperty::Alpha, {{0, 0}});
        AnimationClip dim{"Dim"};
        dim.addCurve(AnimatedProperty::Alpha, {{0, 0}, {0.3f, 0.65f}});
        AnimationClip undim{"Undim"};
        undim.addCurve(AnimatedProperty::Alpha, {{0, 0.65f}, {0.3f, 0}});
        AnimationClip black{"Black"};
        black.addCurve(AnimatedProperty::Alpha, {{0, 0}, {0.45f, 1}});
        c->addState("Clear", clip(clear), false);
        const int dimState = c->addState("Dim", clip(dim), false);
        const int undimState = c->addState("Undim", clip(undim), false);
        const int blackState = c->addState("Black", clip(black), false);
        c->addAnyStateTransition(dimState, "ShowMenu");
        c->addAnyStateTransition(undimState, "HideMenu");
        c->addAnyStateTransition(blackState, "FadeIn");
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}

// A label that pops up: grows from `from` of its size to full and fades in, on `trigger`.
engine::AnimatorControllerPtr popAnimations(const char* trigger, float from, float seconds) {
    auto c = std::make_shared<AnimatorController>(trigger);
    AnimationClip rest{"Rest"};
    AnimationClip pop{"Pop"};
    pop.addCurve(AnimatedProperty::ScaleX, {{0, from}, {seconds, 1}})
        .addCurve(AnimatedProperty::ScaleY, {{0, from}, {seconds, 1}})
        .addCurve(AnimatedProperty::Alpha, {{0, 0}, {seconds * 0.6f, 1}});
    c->addState("Rest", clip(rest));
    const int popState = c->addState("Pop", clip(pop), false);
    c->addAnyStateTransition(popState, trigger, true);
    return c;
}

// A small panel with an icon and a number; the number's label is child `textChild` (0 or 1).
engine::GameObject& counter(engine::Scene& s, engine::GameObject& parent, const std::string& name, const char* icon,
                            engine::Vec2 position, float width, int textChild) {
    engine::GameObject& panel = kit::image(s, parent, name, "ui_panel", {0, 0}, position, {width, 54});
    auto addIcon = [&] { kit::image(s, panel, name + "Icon", icon, {0, 0.5f}, {10, 0}, {34, 34}); };
    auto addText = [&] {
        kit::text(s, panel, name + "Text", "0", 28, {1, 0.5f}, {-12, 0}, {width - 56, 50},
                  engine::ui::TextAnchor::MiddleRight);
    };
    if (textChild == 0) {
        addText();
        addIcon();
    } else {
        addIcon();
        addText();
    }
    return panel;
}

// Along the top: health, experience, coins, grenades, ammunition and kills; the notification
// line under them and the countdown in the middle.
struct Readouts {
    engine::ui::RectTransform* notification;
    engine::ui::RectTransform* ammoPanel;
    engine::ui::RectTransform* killPanel;
};
Readouts addReadouts(engine::Scene& s, engine::GameObject& canvas, Gun& gun, MissionHud& hud) {
    using engine::ui::TextAnchor;
    // Top left, under the frame-time line: health, and experience toward the next level.
    kit::image(s, canvas, "HealthIcon", "icon_heart", {0, 0}, {20, 24}, {44, 44});
    kit::bar(s, canvas, "HealthBar", {72, 32}, {260, 28}, {1, 0.3f, 0.3f, 1}).gameObject().addComponent<HealthScript>();
    kit::image(s, canvas, "LevelIcon", "icon_level", {0, 0}, {24, 74}, {36, 36});
    kit::bar(s, canvas, "ExpBar", {72, 82}, {260, 20}, {0.3f, 0.65f, 1.0f, 1}).gameObject().addComponent<EXPScript>();

    // Under them the coins and the grenades, so the top centre stays free for a mission's
    // objective.
    counter(s, canvas, "CoinPanel", "icon_coin", {20, 116}, 156, 1).addComponent<CoinUI>();
    counter(s, canvas, "BombPanel", "icon_grenade", {186, 116}, 122, 0).addComponent<BombUI>();

    // Top right: the ammunition; the corner is left for the pause button.
    engine::GameObject& ammo = kit::image(s, canvas, "AmmoPanel", "ui_panel", {1, 0}, {-116, 20}, {230, 60});
    kit::image(s, ammo, "AmmoIcon", "icon_ammo", {0, 0.5f}, {12, 0}, {38, 38});
    hud.ammoText = &kit::text(s, ammo, "AmmoText", "", 28, {1, 0.5f}, {-14, 0}, {170, 52}, TextAnchor::MiddleRight);
    gun.ammoText = *hud.ammoText;
    // Under it the kills of this mission: the objective of most missions names a count
    // without counting down, so this is where the player sees how far they are.
    engine::GameObject& kills = kit::image(s, canvas, "KillPanel", "ui_panel", {1, 0}, {-116, 90}, {150, 54});
    kit::text(s, kills, "KillText", "0", 28, {1, 0.5f}, {-12, 0}, {94, 50}, TextAnchor::MiddleRight);
    kit::image(s, kills, "KillIcon", "icon_skull", {0, 0.5f}, {10, 0}, {34, 34});
    kills.addComponent<ZombieStatus>();

    // The notification line, top centre under the objective, clear of the readouts.
    engine::GameObject& note = kit::rect(s, canvas, "Notification", {0.5f, 0}, {0, 124}, {560, 48});
    note.setTag("notification");
    auto& noteText = note.addComponent<engine::ui::Text>();
    noteText.fontSize = 32;
    noteText.alignment = TextAnchor::MiddleCenter;
    noteText.color = {1.0f, 0.9f, 0.45f, 1.0f};
    noteText.raycastTarget = false;
    note.addComponent<engine::Animator>(popAnimations("Show", 0.7f, 0.2f));
    hud.notification = &note.addComponent<NotificationScript>();

    // The countdown, big in the middle, above the survivor's head.
    engine::GameObject& count = kit::rect(s, canvas, "CountDown", {0.5f, 0.5f}, {0, -130}, {240, 200});
    count.setTag("count_down");
    auto& countText = count.addComponent<engine::ui::Text>();
    countText.fontSize = 150;
    countText.alignment = TextAnchor::MiddleCenter;
    countText.setFont(engine::FontCache::kSansBold);
    countText.raycastTarget = false;
    count.addComponent<engine::Animator>(popAnimations("Start", 1.8f, 0.3f));
    hud.countDown = &count.addComponent<CountDownScript>();
    auto& tick = count.addComponent<SoundOnTextChange>();
    tick.label = countText;
    tick.sound = count.addComponent<engine::AudioSource>(content::Library::shared().sound("countdown"));

    return {note.getComponent<engine::ui::RectTransform>(), ammo.getComponent<engine::ui::RectTransform>(),
            kills.getComponent<engine::ui::RectTransform>()};
}

// The joystick, fire, gun change and grenade (tag "GameController"), and the keys' help line
// of a desktop, which is returned.
engine::ui::Text& addControls(engine::Scene& s, engine::GameObject& canvas, Gun& gun, PlayerController& pc,
                              MissionHud& hud) {
    using engine::ui::TextAnchor;
    // The on-screen controls: joystick bottom left, the three buttons bottom right, clear of
    // each other so a thumb on one never touches another.
    engine::GameObject& controls = s.createObject("Controls", &canvas);
    controls.setTag("GameController");
    controls.addComponent<engine::ui::RectTransform>().stretch();
    hud.controls = &controls;
    // Child 0 must be the joystick.
    engine::GameObject& base = kit::image(s, controls, "Joystick", "ui_joystick_base", {0, 1}, {60, -50}, {230, 230});
    auto& stick = base.addComponent<engine::ui::Joystick>();
    engine::GameObject& handle = kit::image(s, base, "Handle", "ui_joystick_handle", {0.5f, 0.5f}, {0, 0}, {100, 100});
    handle.getComponent<engine::ui::Image>()->raycastTarget = false;
    stick.handle = handle.getComponent<engine::ui::RectTransform>();
    stick.deadZone = 0.1f;

    auto& fire = kit::iconButton(s, controls, "btnFire", "icon_fire", {1, 1}, {-60, -60}, 170);
    fire.onClick.add(kit::call(gun, &Gun::FireBullet));
    auto& change = kit::iconButton(s, controls, "btnChangeGun", "icon_gun_change", {1, 1}, {-250, -40}, 110);
    change.onClick.add(kit::call(pc, &PlayerController::changeGun));
    change.gameObject().addComponent<ChangeGunButton>();
    auto& bomb = kit::iconButton(s, controls, "btnBomb", "icon_grenade", {1, 1}, {-80, -250}, 110);
    bomb.onClick.add(kit::call(gun, &Gun::thrownBomb));

    auto& keys = controls.addComponent<OnScreenControls>();
    keys.gun = gun;
    keys.player = pc;
    keys.helpLine = kit::text(s, canvas, "KeysHelp",
                              InputBindings::helpLine(), 20,
                              {0.5f, 1}, {0, -12}, {1180, 30}, TextAnchor::MiddleCenter, {1, 1, 1, 0.75f});

    return *keys.helpLine;
}

// The fade overlay and the canvas above the HUD that holds it and every modal dialog.
void addDialogLayer(engine::Scene& s, MissionHud& hud) {
    // Above the HUD: the fade overlay, then the dialogs in the order they are made.
    engine::GameObject& dialogs = s.createObject("Dialogs");
    dialogs.addComponent<engine::ui::Canvas>().sortingOrder = 10;
    hud.dialogs = &dialogs;
    engine::GameObject& fade = kit::image(s, dialogs, "Fade", "", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0});
    fade.getComponent<engine::ui::RectTransform>()->stretch();
    fade.getComponent<engine::ui::Image>()->raycastTarget = false;
    fade.setTag("fade_animation");
    auto& fader = fade.addComponent<engine::Animator>(fadeAnimations());
    // A fade asked for while the game is paused still happens.
    fader.unscaledTime = true;
    hud.fade = &fade;

}

// The survivor's death dialog: the reborn offer and the game-over state (see DeadDialog.h for
// its children).
void addDeathDialog(engine::Scene& s, engine::GameObject& dialogs, PlayerController& pc, MissionHud& hud) {
    // The death dialog; the fade overlay dims behind it, so its own dim is clear. No wider than
    // an upright phone's screen, so it never shrinks its buttons below a thumb's size.
    DialogFrame& death = kit::dialog(s, dialogs, "DeadDialog", {640, 400});
    death.dim.a = 0.0f;
    kit::dialogTitle(s, death, "Title", "YOU DIED");
    auto& no = kit::dialogButton(s, death, "btnNo", "NO", -150, kit::Style::Secondary);
    auto& yes = kit::dialogButton(s, death, "btnYes", "YES", 150);
    kit::dialogBody(s, death, "Prompt", "Do you want reborn?");
    // Child 4: the game-over state's message and its way to the shop.
    engine::GameObject& over = s.createObject("GameOver", &death.gameObject());
    over.addComponent<engine::ui::RectTransform>().stretch();
    kit::text(s, over, "Message", "No reborns left in this mission.", 30, {0.5f, 0.5f}, {0, -10}, {580, 120});
    // Heard over the sound pause that the dialog sets just before it shows this.
    auto& overSound = over.addComponent<engine::AudioSource>(content::Library::shared().sound("game_over"));
    overSound.ignoreListenerPause = true;
    over.addComponent<SoundOnShow>().sound = overSound;
    engine::GameObject& shopSlot = kit::dialogButton(s, death, "btnShop", "SHOP", -150).gameObject();
    shopSlot.setParent(&over);
    auto& shop = *shopSlot.getComponent<engine::ui::Button>();
    auto& missions = kit::dialogButton(s, death, "btnMissions", "MISSIONS", 150, kit::Style::Secondary);
    auto& dead = death.gameObject().addComponent<DeadDialog>();
    no.onClick.add(kit::call(dead, &DeadDialog::NO));
    yes.onClick.add(kit::call(dead, &DeadDialog::viewVideo));
    shop.onClick.add(kit::call(dead, &DeadDialog::NO));
    missions.onClick.add(kit::call(dead, &DeadDialog::exitToMissions));
    death.defaultButton = yes;
    pc.deadDialog = death.gameObject();
    hud.deadDialog = &dead;

}

}  // namespace

MissionHud buildMissionHud(engine::Scene& s, engine::GameObject& player) {
    MissionHud hud;
    // The controls read the game's input actions every frame: a scene built without the
    // start-up of the program (a test, a tool) declares them here rather than fail on them.
    if (auto* input = s.engine().find<engine::Input>())
        if (!input->hasAction(InputBindings::kFire)) InputBindings::declare(*input);
    auto& gun = *player.child(0)->getComponent<Gun>();
    auto& pc = *player.getComponent<PlayerController>();

    engine::GameObject& canvas = s.createObject("HUD");
    canvas.addComponent<engine::ui::Canvas>();
    hud.canvas = &canvas;
    const Readouts readouts = addReadouts(s, canvas, gun, hud);
    engine::ui::Text& helpLine = addControls(s, canvas, gun, pc, hud);
    addDialogLayer(s, hud);
    addDeathDialog(s, *hud.dialogs, pc, hud);
    s.createObject("FrameTime").addComponent<FPSDisplay>();

    auto& layout = canvas.addComponent<HudLayout>();
    layout.canvas = *canvas.getComponent<engine::ui::Canvas>();
    layout.notification = *readouts.notification;
    layout.ammoPanel = *readouts.ammoPanel;
    layout.killPanel = *readouts.killPanel;
    layout.helpLine = helpLine;
    hud.layout = &layout;

    // The mouse's crosshair, over the rest of the HUD; it never takes a click itself.
    engine::GameObject& mark = kit::image(s, canvas, "Crosshair", "ui_crosshair", {0, 0}, {0, 0}, {44, 44});
    mark.getComponent<engine::ui::Image>()->raycastTarget = false;
    mark.getComponent<engine::ui::RectTransform>()->pivot = {0.5f, 0.5f};
    mark.setActive(false);
    auto& crosshair = canvas.addComponent<Crosshair>();
    crosshair.canvas = *canvas.getComponent<engine::ui::Canvas>();
    crosshair.mark = *mark.getComponent<engine::ui::RectTransform>();

    // The pause button takes the corner; the whole HUD stops taking input while paused.
    addPauseMenu(s, canvas, canvas.addComponent<engine::ui::CanvasGroup>());
    return hud;
}

engine::GameObject& addBossBar(engine::Scene& s, engine::GameObject& canvas) {
    engine::ui::Slider& bar = kit::bar(s, canvas, "BossHealthBar", {0, 70}, {520, 34}, {0.86f, 0.12f, 0.1f, 1.0f}, {0.5f, 0.0f});
    engine::GameObject& o = bar.gameObject();
    kit::text(s, o, "Label", "BOSS", 22, {0.5f, 0.5f}, {0, 0}, {500, 30});
    return o;
}

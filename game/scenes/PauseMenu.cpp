/*
 * Builds the pause button in the HUD and a canvas of its own with the pause, settings and
 * confirmation dialogs, all driven by a single PauseDialogScript. The builder makes the widgets,
 * binds their clicks and cancel keys to the script's methods through kit::call, and hands the
 * script references to the dialogs, the two switch captions, the animator and the click sound.
 * Control goes from the pause button to the pause dialog, and from there back to the mission, on
 * to the settings or to the question about leaving. In each dialog the cancel key does the same as
 * the button that steps back.
 */
#include "engine/render/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/PauseDialogScript.h"
#include "game/menus/ControlsScreen.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/ModalDialogs.h"

namespace {

// Puts a label and its switch on one line, both measured from the panel's top. The label is 56
// high and starts 16 lower than the 88 high button, so their middles meet: 16 + 28 = 44 = 88 / 2.
// The caption "ON" is only a start value; the script is given the caption's Text further down.
engine::ui::Button& switchRow(engine::Scene& s, engine::GameObject& panel, const std::string& name,
                              const std::string& icon, const std::string& label, float y) {
    menukit::iconLabel(s, panel, name + "Row", icon, label, 28, {0.0f, 0.0f}, {40, y + 16}, {380, 56});
    return kit::button(s, panel, name, "ON", {1.0f, 0.0f}, {-50, y}, {160, kit::kTouch}, 32);
}

// The states "ShowMenu" and "HideMenu" of the pause dialog; the dialog frame itself pops the
// dialog in as it opens.
engine::AnimatorControllerPtr showAndHide() {
    // Built on the first call and then shared by every later pause menu, so it must hold nothing
    // that belongs to one scene.
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("PauseDialog");
        const int hidden = c->addState("HideMenu");
        const int shown = c->addState("ShowMenu");
        // Both transitions start from any state, so a show can follow a hide, or the reverse,
        // without regard to which state is playing. Each goes by the name of its target state.
        c->addAnyStateTransition(shown, "ShowMenu");
        c->addAnyStateTransition(hidden, "HideMenu");
        return c;
    }();
    return controller;
}

}  // namespace

// `anchor` and `position` place the pause button within `hud`; `behind` goes to the script as the
// canvas group it works on.
void addPauseMenu(engine::Scene& s, engine::GameObject& hud, engine::ui::CanvasGroup& behind, engine::Vec2 anchor,
                  engine::Vec2 position) {
    // The script sits on an object outside the canvas, so switching a dialog on or off does not
    // switch the script with it.
    engine::GameObject& root = s.createObject("PauseMenu");
    auto& pause = root.addComponent<PauseDialogScript>();
    pause.canvasGroup = behind;

    auto& btnPause = kit::iconButton(s, hud, "btnPause", "icon_pause", anchor, position, kit::kTouch);
    btnPause.onClick.add(kit::call(pause, &PauseDialogScript::showDialog));
    // Escape or Start pauses too, but only where the button could be pressed: not while the
    // quest or death dialog holds the mission, nor while already paused.
    auto& hudScope = menukit::scopeOf(hud);
    // The HUD's scope serves here for its cancel key, not for moving the focus between HUD
    // buttons.
    hudScope.navigate = false;
    // The conditions are tested at each press, not now. The button is held as a ComponentRef, so a
    // press after the button is gone does nothing. Going through click() runs the same listeners
    // as a tap.
    hudScope.onCancel.add([button = engine::ComponentRef<engine::ui::Button>(btnPause)] {
        engine::ui::Button* b = button.get();
        if (b && b->isInteractable() && !ModalDialogs::anyOpen()) b->click();
    });

    // Laid out as the menus are, so its buttons are as large as theirs on any phone.
    engine::GameObject& canvas = menukit::canvas(s, "PauseCanvas", 20);
    menukit::hasUprightLayout(canvas);
    pause.clickSound = menukit::sound(s, canvas, "Click", "button_click");

    menukit::Dialog pauseDialog = menukit::dialog(s, canvas, "PauseDialog", "PAUSED", {460, 440});
    engine::GameObject& dialog = pauseDialog.root;
    engine::GameObject& panel = pauseDialog.panel;
    // The three buttons start 100 apart and are 88 high, which leaves 12 between them; the last
    // ends at 296 + 88 = 384 in a panel of 440.
    auto& resume = kit::button(s, panel, "btnResume", "RESUME", {0.5f, 0.0f}, {0, 96}, {340, kit::kTouch}, 36);
    auto& settings = kit::button(s, panel, "btnSettings", "SETTINGS", {0.5f, 0.0f}, {0, 196}, {340, kit::kTouch}, 32,
                                 kit::Style::Secondary);
    auto& exit = kit::button(s, panel, "btnExit", "LEAVE MISSION", {0.5f, 0.0f}, {0, 296}, {340, kit::kTouch}, 32,
                             kit::Style::Secondary);
    resume.onClick.add(kit::call(pause, &PauseDialogScript::resume));
    settings.onClick.add(kit::call(pause, &PauseDialogScript::showSettingDialog));
    exit.onClick.add(kit::call(pause, &PauseDialogScript::exitConfirm));
    menukit::scopeOf(dialog).firstSelected = resume;
    pauseDialog.frame.defaultButton = resume;
    menukit::scopeOf(dialog).onCancel.add(kit::call(pause, &PauseDialogScript::resume));
    auto& show = dialog.addComponent<engine::Animator>(showAndHide());
    // Keeps the show and hide animations running while game time is slowed or stopped.
    show.unscaledTime = true;
    pause.animator = show;
    pause.pauseDialog = dialog.ref();

    // The rows start at 92, 192 and 292, and the bottom buttons at 500 - 24 - 88 = 388, so a
    // taller row or a fourth one needs a taller panel.
    menukit::Dialog settings2 = menukit::dialog(s, canvas, "SettingDialog", "SETTINGS", {620, 500});
    engine::GameObject& settingDialog = settings2.root;
    engine::GameObject& settingPanel = settings2.panel;
    auto& musicSwitch = switchRow(s, settingPanel, "btnBG_Music", "icon_music", "MUSIC", 92);
    auto& shakeSwitch = switchRow(s, settingPanel, "btnShootEffect", "icon_shake", "SHOOTING EFFECT", 192);
    addVolumeRow(s, settingPanel, 292);
    // BACK and CONTROLS are 260 wide with centres at -140 and 140, so they span -270 to -10 and 10
    // to 270, with 20 between them.
    auto& close = kit::button(s, settingPanel, "btnClose", "BACK", {0.5f, 1.0f}, {-140, -24}, {260, kit::kTouch}, 32,
                              kit::Style::Secondary);
    auto& controls = kit::button(s, settingPanel, "btnControls", "CONTROLS", {0.5f, 1.0f}, {140, -24},
                                 {260, kit::kTouch}, 32, kit::Style::Secondary);
    musicSwitch.onClick.add(kit::call(pause, &PauseDialogScript::toggle_BG_MusicSetting));
    shakeSwitch.onClick.add(kit::call(pause, &PauseDialogScript::toggle_ShootEffectSetting));
    close.onClick.add(kit::call(pause, &PauseDialogScript::hideSettingDialog));
    menukit::scopeOf(settingDialog).firstSelected = musicSwitch;
    settings2.frame.defaultButton = musicSwitch;
    menukit::scopeOf(settingDialog).onCancel.add(kit::call(pause, &PauseDialogScript::hideSettingDialog));
    pause.settingDialog = settingDialog.ref();
    pause.btnBG_Music = kit::captionOf(musicSwitch);
    pause.btnShootEffect = kit::captionOf(shakeSwitch);

    // Over the settings dialog, which it gives the keys back to when it closes.
    controls.onClick.add(kit::call(addControlsDialog(s, canvas), &ControlsScreen::show));

    menukit::Dialog confirmDialog = menukit::dialog(s, canvas, "ConfirmDialog", "LEAVE THE MISSION?", {600, 320});
    engine::GameObject& confirm = confirmDialog.root;
    kit::text(s, confirmDialog.panel, "Message", "What you gained here is kept.", 26, {0.5f, 0.0f}, {0, 100},
              {540, 60});
    auto& yes = kit::button(s, confirmDialog.panel, "btnYes", "LEAVE", {0.5f, 1.0f}, {-130, -30}, {220, kit::kTouch}, 32);
    auto& no = kit::button(s, confirmDialog.panel, "btnNo", "STAY", {0.5f, 1.0f}, {130, -30}, {220, kit::kTouch}, 32,
                               kit::Style::Secondary);
    // STAY is the default button, the first selected and the target of the cancel key, so leaving
    // takes a deliberate move to the other button.
    confirmDialog.frame.defaultButton = no;
    yes.onClick.add(kit::call(pause, &PauseDialogScript::exitConfirmOK));
    no.onClick.add(kit::call(pause, &PauseDialogScript::exitConfirmCancel));
    menukit::scopeOf(confirm).firstSelected = no;
    menukit::scopeOf(confirm).onCancel.add(kit::call(pause, &PauseDialogScript::exitConfirmCancel));
    pause.confirmDialog = confirm.ref();
}

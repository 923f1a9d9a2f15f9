/*
 * Builds the main menu: a root object with the menu script, saved state and music, then a canvas
 * with the title, the button column and the quit and settings dialogs. Widgets are created first
 * and wired afterwards, with clicks and cancel events going to methods of the one MainMenuScript.
 * That script in turn receives references to the column, the dialogs and the switch captions, so
 * the two sides depend on each other. Errors left by a mission that failed to load are picked up
 * here and shown once the canvas exists.
 */
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MusicBGList.h"
#include "game/audio/SliderController.h"
#include "game/audio/VolumeSetting.h"
#include "game/content/ContentTable.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/ControlsScreen.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MissionScene.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/SaveLoadManager.h"

namespace {

// One switch of the settings dialog: an icon, its name and an ON/OFF button.
engine::ui::Button& switchRow(engine::Scene& s, engine::GameObject& panel, const std::string& name,
                              const std::string& icon, const std::string& label, float y) {
    // The label hangs from the panel's left edge and the button from its right, so both take the
    // same y; the extra 16 lowers the shorter label towards the button's middle.
    menukit::iconLabel(s, panel, name + "Row", icon, label, 28, {0.0f, 0.0f}, {40, y + 16}, {380, 56});
    return kit::button(s, panel, name, "ON", {1.0f, 0.0f}, {-50, y}, {160, kit::kTouch}, 32);
}

}  // namespace

// Outside the unnamed namespace, unlike switchRow, so other files can link to it and put the same
// row in their own panels.
void addVolumeRow(engine::Scene& s, engine::GameObject& panel, float y) {
    menukit::iconLabel(s, panel, "VolumeRow", "icon_music", "VOLUME", 30, {0.0f, 0.0f}, {50, y + 16}, {200, 56});
    // Far enough left of its readout that the focus ring does not cover the number.
    auto& slider = menukit::slider(s, panel, "VolumeSlider", {1.0f, 0.0f}, {-160, y + 32}, {190, 24});
    // The right edge sits 24 in from the panel's and the box is 104 wide, so it reaches back to
    // 128; the slider ends at 160, which leaves 32 between them. The text starts empty because
    // SliderController fills it in.
    auto& readout = kit::text(s, panel, "VolumeReadout", "", 26, {1.0f, 0.0f}, {-24, y + 24}, {104, 40},
                              engine::ui::TextAnchor::MiddleRight);
    // Keeps the number on one line in its narrow box.
    readout.wrap = false;
    // The readout listens first, so it shows the volume the setting puts on the slider.
    slider.gameObject().addComponent<SliderController>().indicator = readout;
    auto& volume = slider.gameObject().addComponent<VolumeSetting>();
    volume.slider = slider;
    // The listener holds a ComponentRef and checks it on every call, so a slider event that
    // arrives after the setting is gone does nothing. The float is ignored because onValueChange
    // takes no argument; the setting has its own slider reference, assigned just above.
    slider.onValueChanged.add([ref = engine::ComponentRef<VolumeSetting>(volume)](float) {
        if (auto* v = ref.get()) v->onValueChange();
    });
}

void buildMainMenuScene(engine::Scene& s) {
    auto& assets = content::Library::shared();
    // The menu writes the first-run settings before the lasting state is read, so the
    // shooting effect the store now holds is the one the record takes.
    engine::GameObject& root = s.createObject("MainMenu");
    // Later lines still fill this component's fields, so nothing that runs while it is being added
    // may count on them.
    auto& menu = root.addComponent<MainMenuScript>();
    s.createObject("SaveLoad").addComponent<SaveLoadManager>();

    engine::GameObject& bgMusic = s.createObject("BGMusic");
    auto& source = bgMusic.addComponent<engine::AudioSource>();
    auto& music = bgMusic.addComponent<MusicBGList>();
    music.myMusic = source;
    // Emptied first so that the list holds exactly the content table's songs, in that table's
    // order.
    music.songList.clear();
    for (const std::string& song : content::songNames()) music.songList.push_back(assets.sound(song));

    engine::GameObject& canvas = menukit::canvas(s, "MenuCanvas");
    menukit::hasUprightLayout(canvas);
    menukit::backdrop(s, canvas, 0.0f);
    auto& title = menukit::title(s, canvas, "Title", "DEAD TOWN", 120, {0.5f, 0.0f}, {0, 50}, {1000, 140});
    // A second placement for the upright layout: the box shrinks from 1000 to 680 wide and the
    // text from 120 to 80.
    menukit::uprightTitle(title, {0.5f, 0.0f}, {0, 160}, {680, 140}, 80);
    auto& tagline = kit::text(s, canvas, "Tagline", "The dead walk the streets. Someone has to clear them.", 28,
                              {0.5f, 0.0f}, {0, 184}, {1000, 40}, engine::ui::TextAnchor::MiddleCenter,
                              {0.92f, 0.88f, 0.8f, 1.0f});
    menukit::upright(tagline.gameObject(), {0.5f, 0.0f}, {0, 310}, {600, 80});
    menu.clickSound = menukit::sound(s, canvas, "Click", "button_click");
    // A mission whose map could not be read came back here: say why.
    const std::vector<std::string> mapErrors = MissionScene::takeErrors();
    if (!mapErrors.empty()) {
        // Only the first error is spelled out, to keep the label short. Three errors give the
        // first one followed by "(and 2 more)"; a single error gets no suffix.
        std::string why = "The mission could not start. " + mapErrors.front();
        if (mapErrors.size() > 1) why += " (and " + std::to_string(mapErrors.size() - 1) + " more)";
        auto& error = kit::text(s, canvas, "MapError", why, 22, {0.5f, 1.0f}, {0, -30}, {1200, 90},
                                engine::ui::TextAnchor::MiddleCenter, {1.0f, 0.45f, 0.4f, 1.0f});
        menukit::upright(error.gameObject(), {0.5f, 1.0f}, {0, -30}, {680, 160});
    }

    // The rows start at 0, 112, 212 and 312, so a height of 412 leaves 100 for the last one. A new
    // row needs a taller box in both layouts.
    engine::GameObject& gameMenu = kit::rect(s, canvas, "GameMenu", {0.5f, 0.5f}, {0, 84}, {420, 412});
    menukit::upright(gameMenu, {0.5f, 0.5f}, {0, 150}, {420, 412});
    auto& play = kit::button(s, gameMenu, "btnPlay", "PLAY", {0.5f, 0.0f}, {0, 0}, {400, 100}, 44);
    auto& settings = kit::button(s, gameMenu, "btnSetting", "SETTINGS", {0.5f, 0.0f}, {0, 112}, {360, kit::kTouch}, 34,
                                 kit::Style::Secondary);
    auto& credits = kit::button(s, gameMenu, "btnCredit", "CREDITS", {0.5f, 0.0f}, {0, 212}, {360, kit::kTouch}, 34,
                                kit::Style::Secondary);
    // Shown on a desktop only (MainMenuScript::canQuit).
    auto& quit = kit::button(s, gameMenu, "btnQuit", "QUIT", {0.5f, 0.0f}, {0, 312}, {360, kit::kTouch}, 34,
                             kit::Style::Secondary);
    play.onClick.add(kit::call(menu, &MainMenuScript::play));
    settings.onClick.add(kit::call(menu, &MainMenuScript::setting));
    credits.onClick.add(kit::call(menu, &MainMenuScript::credit));
    quit.onClick.add(kit::call(menu, &MainMenuScript::askQuit));
    menukit::scopeOf(gameMenu).firstSelected = play;
    // Cancel on the bare menu asks the same question as the QUIT button instead of leaving at
    // once.
    menukit::scopeOf(gameMenu).onCancel.add(kit::call(menu, &MainMenuScript::askQuit));
    menu.quitButton = quit.gameObject().ref();

    menukit::Dialog quitDialog = menukit::dialog(s, canvas, "QuitDialog", "QUIT THE GAME?", {600, 300});
    kit::text(s, quitDialog.panel, "Message", "Your progress is kept.", 26, {0.5f, 0.0f}, {0, 96}, {540, 60});
    auto& yes = kit::button(s, quitDialog.panel, "btnQuitYes", "QUIT", {0.5f, 1.0f}, {-130, -30}, {220, kit::kTouch}, 32);
    auto& stay = kit::button(s, quitDialog.panel, "btnQuitNo", "STAY", {0.5f, 1.0f}, {130, -30}, {220, kit::kTouch}, 32,
                             kit::Style::Secondary);
    yes.onClick.add(kit::call(menu, &MainMenuScript::quit));
    stay.onClick.add(kit::call(menu, &MainMenuScript::hideQuitDialog));
    // STAY is the default, the first selected and what cancel amounts to, so a stray key press
    // does not end the game.
    quitDialog.frame.defaultButton = stay;
    menukit::scopeOf(quitDialog.root).firstSelected = stay;
    menukit::scopeOf(quitDialog.root).onCancel.add(kit::call(menu, &MainMenuScript::hideQuitDialog));
    menu.quitDialog = quitDialog.root.ref();

    menukit::Dialog settingDialog = menukit::dialog(s, canvas, "SettingDialog", "SETTINGS", {620, 500});
    engine::GameObject& dialog = settingDialog.root;
    engine::GameObject& panel = settingDialog.panel;
    auto& musicSwitch = switchRow(s, panel, "btnBG_Music", "icon_music", "MUSIC", 92);
    auto& shakeSwitch = switchRow(s, panel, "btnShootEffect", "icon_shake", "SHOOTING EFFECT", 192);
    addVolumeRow(s, panel, 292);
    auto& close = kit::button(s, panel, "btnClose", "CLOSE", {0.5f, 1.0f}, {-140, -24}, {260, kit::kTouch}, 32,
                              kit::Style::Secondary);
    // The centres of CLOSE and CONTROLS are 280 apart and each is 260 wide, which leaves a gap of
    // 20.
    auto& controls = kit::button(s, panel, "btnControls", "CONTROLS", {0.5f, 1.0f}, {140, -24}, {260, kit::kTouch},
                                 32, kit::Style::Secondary);
    // Over the settings dialog, which it gives the keys back to when it closes.
    controls.onClick.add(kit::call(addControlsDialog(s, canvas), &ControlsScreen::show));
    settingDialog.frame.defaultButton = musicSwitch;
    musicSwitch.onClick.add(kit::call(menu, &MainMenuScript::toggle_BG_MusicSetting));
    shakeSwitch.onClick.add(kit::call(menu, &MainMenuScript::toggle_ShootEffectSetting));
    close.onClick.add(kit::call(menu, &MainMenuScript::hideSettingDialog));
    auto& dialogScope = menukit::scopeOf(dialog);
    dialogScope.firstSelected = musicSwitch;
    dialogScope.onCancel.add(kit::call(menu, &MainMenuScript::hideSettingDialog));

    menu.gameMenu = gameMenu.ref();
    menu.settingDialog = dialog.ref();
    // The script gets the captions, not the buttons, so it can change the "ON" that switchRow put
    // there as a placeholder.
    menu.btnBG_Music = kit::captionOf(musicSwitch);
    menu.btnShootEffect = kit::captionOf(shakeSwitch);
    menu.animator = menukit::fade(s);
}

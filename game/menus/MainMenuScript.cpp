/*
 * Swaps between three panels: the menu, the settings and the quit question, each dialog replacing
 * the menu while open. The two switches live in the preference store, and their captions are read
 * back from it after every toggle, so no copy is kept here. play and credit start the fade at once
 * and leave the load to a sequence. canQuit governs both the QUIT button and askQuit.
 */
#include "game/menus/MainMenuScript.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "game/audio/SettingToggles.h"
#include "game/menus/SceneTransition.h"
#include "game/state/KEY.h"
#include "game/state/SceneIndex.h"

namespace {

void setActive(const engine::ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

}  // namespace

void MainMenuScript::onLoad() {
    // First run only: a value already stored, 0 included, is the player's choice.
    auto& prefs = engine().prefs();
    // Tests for the key rather than the value, since a stored 0 means switched off and must
    // survive the next start.
    if (!prefs.hasKey(KEY::BACKGROUND_MUSIC)) prefs.setInt(KEY::BACKGROUND_MUSIC, 1);
    if (!prefs.hasKey(KEY::SHOOT_EFFECT)) prefs.setInt(KEY::SHOOT_EFFECT, 1);
}

void MainMenuScript::onStart() {
    setActive(settingDialog, false);
    setActive(quitDialog, false);
    setActive(gameMenu, true);
    // Sets the QUIT button for the current device at once, without waiting for the first frame.
    onFrame();
}

void MainMenuScript::onFrame() {
    // The device can change under the menu (the first touch makes it a handheld).
    if (engine::GameObject* b = quitButton.get())
        if (b->activeSelf() != canQuit()) b->setActive(canQuit());
}

bool MainMenuScript::canQuit() const {
#ifdef __EMSCRIPTEN__
    // Decided when the program is built: a browser build never offers to quit, whatever device it
    // runs on.
    return false;
#else
    auto* input = engine().find<engine::Input>();
    // Without an input system the device is unknown and counts as a desktop, so quitting stays
    // possible.
    return !input || input->deviceKind() == engine::DeviceKind::Desktop;
#endif
}

void MainMenuScript::askQuit() {
    // Escape arrives here even while the button is hidden, so the device is checked again before
    // any sound or dialog.
    if (!canQuit()) return;
    if (clickSound) clickSound->play();
    setActive(gameMenu, false);
    setActive(quitDialog, true);
}

void MainMenuScript::hideQuitDialog() {
    if (clickSound) clickSound->play();
    setActive(quitDialog, false);
    setActive(gameMenu, true);
}

void MainMenuScript::quit() { engine().requestQuit(); }

void MainMenuScript::play() {
    SceneTransition::begin(clickSound, animator);
    // The wait runs as a sequence, so this call returns at once and the fade can play.
    startSequence(wait());
}

void MainMenuScript::credit() {
    SceneTransition::begin(clickSound, animator);
    startSequence(_credit());
}

engine::Sequence MainMenuScript::wait() {
    co_await engine::wait(0.5);
    engine().scenes().load(SceneIndex::MissionSelection);
}

engine::Sequence MainMenuScript::_credit() {
    co_await engine::wait(0.5);
    engine().scenes().load(SceneIndex::Credits);
}

void MainMenuScript::setting() {
    if (clickSound) clickSound->play();
    setActive(gameMenu, false);
    setActive(settingDialog, true);
    // The captions are refreshed on opening, as the stored values may differ from the text the
    // scene was built with.
    updateSettingUI();
}

void MainMenuScript::hideSettingDialog() {
    if (clickSound) clickSound->play();
    setActive(gameMenu, true);
    setActive(settingDialog, false);
}

void MainMenuScript::updateSettingUI() {
    auto& prefs = engine().prefs();
    if (btnBG_Music) btnBG_Music->text = settings::onOff(prefs, KEY::BACKGROUND_MUSIC);
    if (btnShootEffect) btnShootEffect->text = settings::onOff(prefs, KEY::SHOOT_EFFECT);
}

void MainMenuScript::toggle_BG_MusicSetting() {
    if (clickSound) clickSound->play();
    settings::toggleBackgroundMusic(engine().prefs());
    updateSettingUI();
}

void MainMenuScript::toggle_ShootEffectSetting() {
    if (clickSound) clickSound->play();
    settings::toggleShootEffect(engine().prefs());
    updateSettingUI();
}

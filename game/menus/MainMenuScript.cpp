#include "game/menus/MainMenuScript.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/audio/MusicBGList.h"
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
    if (!prefs.hasKey(KEY::BACKGROUND_MUSIC)) prefs.setInt(KEY::BACKGROUND_MUSIC, 1);
    if (!prefs.hasKey(KEY::SHOOT_EFFECT)) prefs.setInt(KEY::SHOOT_EFFECT, 1);
}

void MainMenuScript::onStart() {
    setActive(settingDialog, false);
    setActive(gameMenu, true);
}

void MainMenuScript::play() {
    SceneTransition::begin(clickSound, animator);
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
    updateSettingUI();
}

void MainMenuScript::hideSettingDialog() {
    if (clickSound) clickSound->play();
    setActive(gameMenu, true);
    setActive(settingDialog, false);
}

void MainMenuScript::updateSettingUI() {
    auto& prefs = engine().prefs();
    if (btnBG_Music) btnBG_Music->text = prefs.getInt(KEY::BACKGROUND_MUSIC, 0) == 1 ? "ON" : "OFF";
    if (btnShootEffect) btnShootEffect->text = prefs.getInt(KEY::SHOOT_EFFECT, 0) == 1 ? "ON" : "OFF";
}

void MainMenuScript::toggle_BG_MusicSetting() {
    if (clickSound) clickSound->play();
    auto& prefs = engine().prefs();
    MusicBGList* music = MusicBGList::instance.get();
    if (prefs.getInt(KEY::BACKGROUND_MUSIC, 0) == 1) {
        prefs.setInt(KEY::BACKGROUND_MUSIC, 0);
        if (music) music->turnOff();
    } else {
        prefs.setInt(KEY::BACKGROUND_MUSIC, 1);
        if (music) music->turnOn();
    }
    updateSettingUI();
}

void MainMenuScript::toggle_ShootEffectSetting() {
    if (clickSound) clickSound->play();
    auto& prefs = engine().prefs();
    if (prefs.getInt(KEY::SHOOT_EFFECT, 0) == 1) {
        prefs.setInt(KEY::SHOOT_EFFECT, 0);
        KEY::isShootEffect = false;
    } else {
        prefs.setInt(KEY::SHOOT_EFFECT, 1);
        KEY::isShootEffect = true;
    }
    updateSettingUI();
}

/*
 * The buttons' operations switch between the pause, settings and confirm dialogs, while the game's
 * clock and sound are held from showDialog until the player resumes or leaves. showDialog starts a
 * sequence that stops the clock a little later; its handle is kept in pendingStop_, and resume and
 * exitConfirmOK must stop it before they set the time scale back to 1. The settings part writes
 * through to the preferences and reads its button texts back from there.
 */
#include "game/hud/PauseDialogScript.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/audio/SettingToggles.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "game/state/SceneIndex.h"

namespace {

// A reference with no object behind it is passed over, so a scene may leave out a dialog.
void setActive(const engine::ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

}  // namespace

void PauseDialogScript::onLoad() {
    if (clickSound) clickSound->ignoreListenerPause = true;
}

void PauseDialogScript::onStart() {
    setActive(pauseDialog, false);
    setActive(settingDialog, false);
    setActive(confirmDialog, false);
    updateSettingUI();
}

void PauseDialogScript::click() {
    if (clickSound) clickSound->play();
}

void PauseDialogScript::showDialog() {
    engine::GameObject* dialog = pauseDialog.get();
    // A second press would otherwise register the pause again and start the wait for the stop
    // afresh.
    if (dialog && dialog->activeInHierarchy()) return;
    ModalDialogs::setSoundPause(engine(), true);
    ModalDialogs::pauseOpened(gameObject());
    if (animator) animator->setTrigger("ShowMenu");
    setActive(pauseDialog, true);
    setActive(settingDialog, false);
    if (canvasGroup) {
        canvasGroup->blocksRaycasts = false;
        canvasGroup->interactable = false;
    }
    // At most one stop is pending: one left from an earlier opening would end the new 0.3 s early.
    stopSequence(pendingStop_);
    pendingStop_ = startSequence(showDialog_Wait());
}

engine::Sequence PauseDialogScript::showDialog_Wait() {
    // A dialog that leaves the mission at once (death, mission complete) withdraws the drop.
    const uint64_t ticket = ModalDialogs::timeScaleDropTicket();
    // The ticket is taken before this wait and compared after it, so a withdrawal at any moment in
    // between is noticed and the clock keeps running.
    co_await engine::wait(kStopDelay);
    if (ModalDialogs::timeScaleDropStillWanted(ticket)) engine().time().setTimeScale(0.0f);
}

// Undoes only the menu's look and the input block; the clock, the sound and the pending stop are
// left to resume().
void PauseDialogScript::hideDialog() {
    if (animator) animator->setTrigger("HideMenu");
    setActive(pauseDialog, false);
    if (canvasGroup) {
        canvasGroup->blocksRaycasts = true;
        canvasGroup->interactable = true;
    }
}

void PauseDialogScript::resume() {
    ModalDialogs::pauseClosed();
    // A quest or death dialog that opened in the tenths before the stop keeps its hold.
    if (!ModalDialogs::dialogHoldsSound()) ModalDialogs::setSoundPause(engine(), false);
    click();
    hideDialog();
    // On a resume within the first 0.3 s, the stop still to come would freeze the game with no
    // menu on the screen.
    stopSequence(pendingStop_);
    engine().time().setTimeScale(1.0f);
}

// The confirmation takes the pause dialog's place; clock and sound stay as they are, and
// cancelling swaps the two back.
void PauseDialogScript::exitConfirm() {
    setActive(confirmDialog, true);
    setActive(pauseDialog, false);
}

void PauseDialogScript::exitConfirmCancel() {
    setActive(confirmDialog, false);
    setActive(pauseDialog, true);
}

void PauseDialogScript::exitConfirmOK() {
    stopSequence(pendingStop_);
    // Must come before _exit starts: its wait counts game time and would not end at time scale 0.
    engine().time().setTimeScale(1.0f);
    click();
    startSequence(_exit());
}

// The sound is still paused when the scene loads; ChooseMissionController::onLoad starts it again.
engine::Sequence PauseDialogScript::_exit() {
    co_await engine::wait(kExitDelay);
    engine().scenes().load(SceneIndex::MissionSelection);
}

void PauseDialogScript::showSettingDialog() {
    click();
    setActive(settingDialog, true);
    setActive(pauseDialog, false);
}

void PauseDialogScript::hideSettingDialog() {
    click();
    setActive(settingDialog, false);
    setActive(pauseDialog, true);
}

// The texts come from the stored settings, so this has to run after each toggle; a missing text is
// skipped.
void PauseDialogScript::updateSettingUI() {
    auto& prefs = engine().prefs();
    if (btnBG_Music) btnBG_Music->text = settings::onOff(prefs, KEY::BACKGROUND_MUSIC);
    if (btnShootEffect) btnShootEffect->text = settings::onOff(prefs, KEY::SHOOT_EFFECT);
}

void PauseDialogScript::toggle_BG_MusicSetting() {
    click();
    settings::toggleBackgroundMusic(engine().prefs());
    updateSettingUI();
}

void PauseDialogScript::toggle_ShootEffectSetting() {
    click();
    settings::toggleShootEffect(engine().prefs());
    updateSettingUI();
}

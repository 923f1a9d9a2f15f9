/*
 * Runs the shop on the KEY values for coins, ammunition, grenades and unlocks. Loading clears the
 * mission counters and closes the dialogs, starting fills the labels, and each physics step
 * rewrites the counts and price tags, so the buying methods need not refresh them. A locked gun
 * passes through buyGun, the confirm dialog and OK, with gunId carrying the choice; ammunition
 * packs and grenades are charged at once. Both ways out fade first and load a scene half a second
 * later.
 */
#include "game/menus/EquipmentController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/endless/EndlessRun.h"
#include "game/menus/SceneTransition.h"
#include "game/state/CustomMap.h"
#include "game/state/Guns.h"
#include "game/state/KEY.h"
#include "game/state/Progress.h"
#include "game/state/Saturating.h"
#include "game/state/SceneIndex.h"

namespace {

// An empty reference is skipped, so a scene may leave out a dialog or price tag.
void setActive(const engine::ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

void setText(const engine::ComponentRef<engine::ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void EquipmentController::onLoad() {
    // These totals live outside the scene and survive a load, so the last mission's figures must
    // be cleared here.
    KEY::enemyKilledInCurrentMission = 0;
    KEY::hurtCount = 0;
    KEY::coinEarnInCurrentMisson = 0;
    KEY::star = 0;
    // Left paused by a death dialog's leave.
    if (auto* audio = engine().find<engine::Audio>()) audio->setPaused(false);
    // Closed directly rather than through the hide methods, which would also play a click or fire
    // "HideMenu" on entry.
    setActive(confirmDialog, false);
    setActive(warningDialog, false);
    setActive(limitDialog, false);
}

void EquipmentController::onStart() {
    // Read once, so the slider's maximum and the "exp/top" caption agree.
    const int64_t top = Progress::levelUpExp();
    setText(txtCoin, std::to_string(KEY::coin));
    setText(txtLevel, "Level: " + std::to_string(KEY::level));
    setText(txtHP, "HP: " + std::to_string(KEY::max_hp));
    setText(txtSpeed, "Speed: " + std::to_string(KEY::speed) + "/10");
    if (sliderEXP) {
        sliderEXP->setMinValue(0.0f);
        sliderEXP->setMaxValue(static_cast<float>(top));
        sliderEXP->setValue(static_cast<float>(KEY::exp));
    }
    setText(txtEXP, std::to_string(KEY::exp) + "/" + std::to_string(top));
    setText(txtAmmoShotgun, std::to_string(KEY::totalAmmoShotGun));
    setText(txtAmmoRilfe, std::to_string(KEY::totalAmmoRifle));
    // Endless mode takes precedence over the mission number here, in the same order as in
    // _loadMission.
    setText(txtMission, EndlessRun::chosen ? std::string("ENDLESS NIGHT") : CustomMap::missionTitle(KEY::currentMission));
    setText(txtTotalDead, "DEAD: " + std::to_string(engine().prefs().getInt(KEY::TOTAL_DEAD, 0)));
}

// Polls KEY instead of being told of changes: a purchase shows at the next step. The grenade count
// is written only here, not in onStart.
void EquipmentController::onPhysicsStep() {
    setText(txtBomb, std::to_string(KEY::totalBomb));
    setText(txtCoin, std::to_string(KEY::coin));
    setText(txtAmmoShotgun, std::to_string(KEY::totalAmmoShotGun));
    setText(txtAmmoRilfe, std::to_string(KEY::totalAmmoRifle));
    // Each gun shows one of two tags: its own price while locked, the ammunition price once owned.
    setActive(shotgunPrice, !KEY::isShotGunUnlock);
    setActive(shotgunAmmoPrice, KEY::isShotGunUnlock);
    setActive(riflePrice, !KEY::isRifleUnlock);
    setActive(rifleAmmoPrice, KEY::isRifleUnlock);
}

// A locked gun is only asked about here and charged in OK. An owned one is charged at once: with
// 120 coins, two presses leave 20 and the third brings the warning.
void EquipmentController::buyGun(int id) {
    if (clickSoundItem) clickSoundItem->play();
    const GunSpec* gun = gunSpec(id);
    // An unknown id, or a gun with no unlock flag, is not for sale; the lines below dereference
    // both pointers.
    if (!gun || !gun->unlocked) return;
    if (!*gun->unlocked) {
        if (KEY::coin < gun->price) {
            showWarningDialog();
            return;
        }
        showConfirmDialog("Do you want to buy this gun?");
        // Remembered for OK, which gets no argument from the dialog's button.
        gunId = id;
        return;
    }
    if (KEY::coin < kAmmoPackPrice) {
        showWarningDialog();
        return;
    }
    KEY::coin -= kAmmoPackPrice;
    auto& prefs = engine().prefs();
    prefs.setInt(KEY::COIN, KEY::coin);
    *gun->reserve = saturatingAdd(*gun->reserve, kAmmoPack);
    prefs.setInt(*gun->reserveKey, *gun->reserve);
    if (cashSound) cashSound->play();
}

void EquipmentController::OK() {
    // gunId starts at 0 and is set only by buyGun, so 0 means no gun has been asked about yet.
    if (gunId == 0) {
        hideConfirmDialog();
        return;
    }
    const GunSpec* gun = gunSpec(gunId);
    if (!gun || !gun->unlocked) return;
    // The coins were checked when the dialog opened, but a second accept (a double click,
    // Submit held down) or coins spent meanwhile must not buy twice or run the coins below 0.
    // Owned already (a second accept): nothing to buy and nothing to warn of.
    if (*gun->unlocked) {
        hideConfirmDialog();
        return;
    }
    if (KEY::coin < gun->price) {
        // Closed before the warning opens, so the two dialogs are not up together and "ShowMenu"
        // is the last trigger sent.
        hideConfirmDialog();
        showWarningDialog();
        return;
    }
    engine().log().write(gun->buyLog);
    KEY::coin -= gun->price;
    auto& prefs = engine().prefs();
    prefs.setInt(KEY::COIN, KEY::coin);
    // The unlock is stored as well as set in KEY. The flag in KEY stops a second accept at the
    // owned check above and turns the gun's button into an ammunition purchase.
    prefs.setInt(*gun->unlockKey, 1);
    *gun->unlocked = true;
    if (cashSound) cashSound->play();
    hideConfirmDialog();
}

// Coins are checked before the limit, so a player short of both sees the coin warning.
void EquipmentController::buyBomb() {
    if (KEY::coin < kBombPrice) {
        showWarningDialog();
        return;
    }
    // With 9 grenades one more may be bought, making 10; with 10 the limit dialog opens and
    // nothing is charged.
    if (KEY::totalBomb > kMaxBombs - 1) {
        showWarningBombDialog();
        return;
    }
    KEY::coin -= kBombPrice;
    KEY::totalBomb = saturatingAdd(KEY::totalBomb, 1);
    auto& prefs = engine().prefs();
    prefs.setInt(KEY::COIN, KEY::coin);
    prefs.setInt(KEY::BOMB, KEY::totalBomb);
    if (cashSound) cashSound->play();
}

void EquipmentController::trigger(const char* name) {
    if (animator) animator->setTrigger(name);
}

void EquipmentController::showConfirmDialog(const std::string& message) {
    // Message, dialog and animator are all needed: without any one of them nothing opens, so no
    // question appears without its text.
    if (!txtMessage || !confirmDialog || !animator) return;
    txtMessage->text = message;
    setActive(confirmDialog, true);
    trigger("ShowMenu");
}

void EquipmentController::hideConfirmDialog() {
    if (!confirmDialog || !animator) return;
    setActive(confirmDialog, false);
    trigger("HideMenu");
}

void EquipmentController::showWarningDialog() {
    setActive(warningDialog, true);
    trigger("ShowMenu");
}

void EquipmentController::hideWarningDialog() {
    if (clickSoundItem) clickSoundItem->play();
    setActive(warningDialog, false);
    trigger("HideMenu");
}

void EquipmentController::showWarningBombDialog() {
    setActive(limitDialog, true);
    trigger("ShowMenu");
}

void EquipmentController::hideWarningBombDialog() {
    setActive(limitDialog, false);
    trigger("HideMenu");
}

void EquipmentController::loadMission() { startSequence(_loadMission(KEY::currentMission)); }

void EquipmentController::back() { startSequence(backScence()); }

// The wait lets the fade play before the scene is replaced.
engine::Sequence EquipmentController::backScence() {
    SceneTransition::begin(clickSoundMenu, animator);
    co_await engine::wait(0.5);
    engine().scenes().load(SceneIndex::MainMenu);
}

engine::Sequence EquipmentController::_loadMission(int /*mission*/) {
    SceneTransition::begin(clickSoundMenu, animator);
    co_await engine::wait(0.5);
    // Read again after the wait.
    const int mission = KEY::currentMission;
    // Endless wins whatever the mission number. Missions 1 to 4 rely on their scene indices being
    // consecutive: mission 3 loads Mission1 + 2. Mission 0 stands for the custom map and loads
    // only while one is active.
    if (EndlessRun::chosen)
        engine().scenes().load(SceneIndex::EndlessNight);
    else if (mission >= 1 && mission <= 4)
        engine().scenes().load(SceneIndex::Mission1 + mission - 1);
    else if (mission == 0 && CustomMap::active())
        engine().scenes().load(SceneIndex::CustomMap);
}

#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

// The equipment shop: the player's standing, the mission about to be played, and the goods
// bought with the coins earned in play (the shotgun and the rifle once each, ammunition
// packs for them, grenades up to ten). Every purchase writes KEY and the store at once.
class EquipmentController final : public engine::Component {
public:
    // The guns' prices are in the gun table.
    static constexpr int kAmmoPackPrice = 50;
    static constexpr int kAmmoPack = 10;       // cartridges in a pack
    static constexpr int kBombPrice = 100;
    static constexpr int kMaxBombs = 10;

    engine::ComponentRef<engine::ui::Text> txtMessage;
    engine::ObjectRef confirmDialog;
    engine::ObjectRef warningDialog;
    engine::ObjectRef limitDialog;
    // "FadeIn" to leave; "ShowMenu" and "HideMenu" as a dialog opens and closes.
    engine::ComponentRef<engine::Animator> animator;
    engine::ComponentRef<engine::ui::Text> txtCoin;
    engine::ComponentRef<engine::ui::Text> txtLevel;
    engine::ComponentRef<engine::ui::Text> txtHP;
    engine::ComponentRef<engine::ui::Text> txtSpeed;
    engine::ComponentRef<engine::ui::Slider> sliderEXP;
    engine::ComponentRef<engine::ui::Text> txtEXP;
    engine::ComponentRef<engine::ui::Text> txtAmmoShotgun;
    engine::ComponentRef<engine::ui::Text> txtAmmoRilfe;
    engine::ComponentRef<engine::ui::Text> txtBomb;
    engine::ComponentRef<engine::AudioSource> clickSoundItem;
    engine::ComponentRef<engine::AudioSource> clickSoundMenu;
    engine::ComponentRef<engine::AudioSource> cashSound;
    engine::ObjectRef shotgunPrice, riflePrice;
    engine::ObjectRef shotgunAmmoPrice, rifleAmmoPrice;
    engine::ComponentRef<engine::ui::Text> txtMission;
    engine::ComponentRef<engine::ui::Text> txtTotalDead;

    // The shotgun (1) or rifle (2) button: the unlock through the confirm dialog, or once
    // owned an ammunition pack.
    void buyGun(int id);
    // The confirm dialog's accept.
    void OK();
    void hideConfirmDialog();
    void hideWarningDialog();
    void buyBomb();
    void hideWarningBombDialog();
    void loadMission();
    void back();

    // The gun the open confirm dialog is about.
    int confirmingGun() const { return gunId; }

    void onLoad() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    void showConfirmDialog(const std::string& message);
    void showWarningDialog();
    void showWarningBombDialog();
    void trigger(const char* name);
    engine::Sequence backScence();
    engine::Sequence _loadMission(int mission);

    int gunId = 0;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"
#include "game/state/ports/DeathOffer.h"

// The dialog that opens when the survivor's health reaches 0: the reborn offer for the first
// two deaths of a mission, the game-over state for the third. While open the sound is held
// (sources marked to ignore the pause play on), the enemies stop and the on-screen controls
// hide; the time scale stays at 1.
//
// Children by index: 0 the title, 1 the leave button of the offer, 2 the YES button (its
// child 0 the label), 3 the offer's prompt, 4 and 5 the game-over state's leave buttons (to
// the shop and to mission selection). The object starts inactive; its look-ups run when it
// first opens.
class DeadDialog final : public engine::Component, public DeathOffer {
public:
    static constexpr int kShopScene = 2;
    static constexpr int kMissionSelectionScene = 1;

    void onLoad() override;

    void ShowReborn() override;
    void showGameOver() override;
    // Closes the dialog and hands the controls back with the joystick centred (unless a quest
    // dialog is still open under it); the sound and the enemies wait for the reborn.
    void hide();
    // YES: hide(), then reborn().
    void viewVideo();
    // The survivor's PlayerController::reborn.
    void reborn();
    // Leaves the mission for the shop.
    void NO();
    // Leaves the mission for mission selection (the game-over state's second button).
    void exitToMissions();

private:
    void lookUp();
    // The steps both states share once their children are set.
    void open();
    void leave(int sceneIndex);

    engine::ComponentRef<engine::Animator> fade;
    engine::ObjectRef controller;
    engine::ObjectRef player;
    bool lookedUp_ = false;
};

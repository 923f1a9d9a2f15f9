/*
 * Drives the objective text and the safe zone from the kill count in KEY. Loading zeroes the
 * counters, starting hides the zone and writes the first text, and in mission 1 each physics step
 * then compares kills with the target.
 */
#include "game/missions/MissionController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/missions/MissionText.h"
#include "game/state/KEY.h"

void MissionController::onLoad() {
    KEY::enemyKilledInCurrentMission = 0;
    KEY::coinEarnInCurrentMisson = 0;
    isMissonComplete = false;
}

void MissionController::onStart() {
    if (engine::GameObject* zone = safeZone.get()) zone->setActive(false);
    setLabel(MissionText::format("Find and kill {0} zombies in this town", quest));
}

void MissionController::onPhysicsStep() {
    if (isMissonComplete) return;
    // Other missions keep the text written by onStart().
    if (KEY::currentMission != 1) return;
    if (KEY::enemyKilledInCurrentMission >= quest) {
        // The safe zone starts hidden, and hidden objects are not found by look-ups: go
        // through the reference, which reaches it active or not.
        if (engine::GameObject* zone = safeZone.get()) zone->setActive(true);
        setLabel("Go to safe zone");
    } else {
        // With a target of 30 and 12 kills this reads "Kill 18 zombies"; the branch above takes
        // over at the target, so the number stays at least 1.
        setLabel(MissionText::format("Kill {0} zombies", quest - KEY::enemyKilledInCurrentMission));
    }
}

void MissionController::missionComplete() {
    if (isMissonComplete) return;
    if (auto* sound = missionCompleteSound.get()) sound->play();
    isMissonComplete = true;
}

void MissionController::setLabel(const std::string& text) {
    if (engine::GameObject* label = txtQuest.get())
        if (auto* t = label->getComponent<engine::ui::Text>()) t->text = text;
}

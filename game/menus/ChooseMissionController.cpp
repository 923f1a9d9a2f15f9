/*
 * onStart dresses the mission buttons from the stored progress, and a press then records what to
 * play in KEY, CustomMap and EndlessRun before a sequence fades out and loads the next scene.
 * These three outlive the scene, so selectMission and selectMap set all of them: a value left from
 * an earlier choice would otherwise go along with the new one.
 */
#include "game/menus/ChooseMissionController.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Graphic.h"
#include "game/endless/EndlessRun.h"
#include "game/menus/SceneTransition.h"
#include "game/state/CustomMap.h"
#include "game/state/KEY.h"
#include "game/state/SceneIndex.h"

void ChooseMissionController::onLoad() {
    // Left paused by the pause dialog's exit.
    if (auto* audio = engine().find<engine::Audio>()) audio->setPaused(false);
}

void ChooseMissionController::onStart() {
    auto& prefs = engine().prefs();
    for (int n = 1; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        engine::GameObject* button = scene().find("Mission" + number);
        // Mission 1 needs no stored unlock; the others open only on a stored value of exactly 1.
        const bool unlocked = n == 1 || prefs.getInt("UNLOCK_MISSION_" + number, 0) == 1;
        if (!button) continue;
        if (!unlocked) {
            button->setActive(false);
            continue;
        }
        button->setActive(true);
        // A star count of 0, also the default when nothing is stored, stands for a mission not yet
        // finished.
        const int s = prefs.getInt("STAR_MISSION_" + number, 0);
        engine::GameObject* picture = button->child(1);
        auto* image = picture ? picture->getComponent<engine::ui::Image>() : nullptr;
        // The count is the index into sprites: 2 stars show sprites[2], which needs a list of at
        // least 3 pictures.
        if (s != 0) {
            // A count the list has no picture for leaves the picture as it is.
            if (image && s > 0 && static_cast<size_t>(s) < sprites.size()) image->sprite = sprites[static_cast<size_t>(s)];
        } else {
            // Without stars the picture is hidden and the button's own animator is switched on
            // instead.
            if (image) image->setEnabled(false);
            if (auto* unfinished = button->getComponent<engine::Animator>()) unfinished->setEnabled(true);
        }
    }
}

void ChooseMissionController::selectMission(int mission) {
    if (clickSound) clickSound->play();
    KEY::currentMission = mission;
    CustomMap::clear();
    EndlessRun::chosen = false;
    startSequence(_loadMission());
}

void ChooseMissionController::selectMap(const std::string& path, const std::string& name) {
    if (clickSound) clickSound->play();
    // Mission number 0 goes with a map of the player's own, as the built-in missions count from 1.
    KEY::currentMission = 0;
    CustomMap::choose(path, name);
    EndlessRun::chosen = false;
    startSequence(_loadMission());
}

bool ChooseMissionController::endlessOpen(const engine::PrefStore& prefs) {
    // Either record is enough: stars stored for mission 1, or mission 2 unlocked.
    return prefs.getInt(KEY::STAR_MISSION_1, 0) != 0 || prefs.getInt(KEY::UNLOCK_MISSION_2, 0) == 1;
}

// Leaves EndlessRun alone; ChooseEndlessMap::choose sets it once a map is picked, so turning back
// there changes nothing in it.
void ChooseMissionController::selectEndless() {
    if (clickSound) clickSound->play();
    startSequence(_loadScene(SceneIndex::EndlessMaps));
}

engine::Sequence ChooseMissionController::_loadScene(int index) {
    if (animator) animator->setTrigger(SceneTransition::kFadeIn);
    co_await engine::wait(0.5);
    engine().scenes().load(index);
}

engine::Sequence ChooseMissionController::_loadMission() {
    if (animator) animator->setTrigger(SceneTransition::kFadeIn);
    co_await engine::wait(0.5);
    // The target is relative: the shop has to stay directly after this scene in the index order.
    engine().scenes().load(scene().index() + 1);
}

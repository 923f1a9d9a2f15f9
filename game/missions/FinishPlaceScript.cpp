/*
 * Ends a mission once a living survivor is in the trigger with enough kills, and on entry with too
 * few shows the objective instead. Both trigger callbacks lead to complete(), which writes the
 * stars and unlock first and then starts the fade that loads the results. The kill count, health
 * and hurt count are read from KEY, which also receives the star result and the completion flag.
 */
#include "game/missions/FinishPlaceScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "game/missions/MissionText.h"
#include "game/missions/QuestDialog.h"
#include "game/state/CustomMap.h"
#include "game/state/KEY.h"

namespace {

constexpr int kMissionResultsScene = 8;

}  // namespace

void FinishPlaceScript::onLoad() { KEY::isMissionComplete = false; }

void FinishPlaceScript::onStart() { startSequence(_start()); }

void FinishPlaceScript::onTriggerBegin(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // A dead survivor lying in the zone has not finished a failed mission.
    if (KEY::hp < 1) return;
    if (KEY::enemyKilledInCurrentMission >= killZombies) {
        complete();
    } else {
        showReminder();
    }
}

// Kills made while already inside raise no new begin event, so the count is tested again here. A
// shortfall shows nothing, or the reminder would come back on each call.
void FinishPlaceScript::onTriggerStay(engine::Collider&) {
    if (KEY::hp < 1) return;
    if (KEY::enemyKilledInCurrentMission >= killZombies) complete();
}

void FinishPlaceScript::complete() {
    storeCompletion(engine().prefs(), killZombies);
    startSequence(_Complete());
}

void FinishPlaceScript::storeCompletion(engine::PrefStore& prefs, int killTarget) {
    KEY::isMissionComplete = true;
    // With a target of 20, 21 kills at full health after 3 hurts give 3 + 1 + 1 - 1 = 4.
    int star = 3;
    if (KEY::enemyKilledInCurrentMission > killTarget) ++star;
    if (KEY::hp == KEY::max_hp) ++star;
    if (KEY::hurtCount > 2) --star;
    KEY::star = star;
    switch (KEY::currentMission) {
        case 1:
            prefs.setInt(KEY::STAR_MISSION_1, star);
            prefs.setInt(KEY::UNLOCK_MISSION_2, 1);
            break;
        case 2:
            prefs.setInt(KEY::STAR_MISSION_2, star);
            prefs.setInt(KEY::UNLOCK_MISSION_3, 1);
            break;
        case 3:
            prefs.setInt(KEY::STAR_MISSION_3, star);
            prefs.setInt(KEY::UNLOCK_MISSION_4, 1);
            break;
        // There is no following mission to unlock after the fourth, so just the stars are stored.
        case 4: prefs.setInt(KEY::STAR_MISSION_4, star); break;
        default: CustomMap::storeStars(prefs, star); break;
    }
}

engine::Sequence FinishPlaceScript::_start() {
    co_await engine::wait(1.0f);
    showReminder();
}

engine::Sequence FinishPlaceScript::_Complete() {
    if (auto* a = animator.get()) a->setTrigger("FadeIn");
    // Gives the fade half a second on screen before the scene is replaced; the load follows even
    // without an animator.
    co_await engine::wait(0.5f);
    engine().scenes().load(kMissionResultsScene);
}

void FinishPlaceScript::showReminder() {
    if (engine::GameObject* dialog = questDialog.get())
        if (auto* q = dialog->getComponent<QuestDialog>())
            q->show(MissionText::format("You need kill {0} zombies and go to eage zone", killZombies));
}

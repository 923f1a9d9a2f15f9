#include "game/missions/FinishMisson4.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/enemies/BossController.h"
#include "game/missions/FinishPlaceScript.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"

namespace {

constexpr int kMissionSelectionScene = 1;
constexpr int kMissionResultsScene = 8;

}  // namespace

// This mission has no finish zone to clear the flag an earlier win left set, and while it is
// set the survivor takes no damage.
void FinishMisson4::onLoad() { KEY::isMissionComplete = false; }

void FinishMisson4::onStart() { startSequence(_wait()); }

void FinishMisson4::onPhysicsStep() {
    if (KEY::enemyKilledInCurrentMission < kKillTarget || isBossActive) return;
    isBossActive = true;
    // The boss is hidden, and hidden objects are not found by look-ups: go through the reference.
    if (engine::GameObject* b = boss.get())
        if (auto* bc = b->getComponent<BossController>()) bc->active();
    show("Kill the zombie boss to complete the mission.");
}

void FinishMisson4::complete() {
    FinishPlaceScript::storeCompletion(engine().prefs(), kKillTarget);
    startSequence(_Complete());
}

void FinishMisson4::missionComplete() {
    // Bound to a button that may be pressed while a dialog holds time still; the next scene
    // would otherwise start frozen.
    ModalDialogs::leaveAtFullSpeed(engine());
    if (auto* audio = engine().find<engine::Audio>()) audio->setPaused(false);
    KEY::isAllEnemyActive = true;
    engine().scenes().load(kMissionSelectionScene);
}

engine::Sequence FinishMisson4::_wait() {
    co_await engine::wait(1.0f);
    show("Kill 70 zombies in this zone.");
}

engine::Sequence FinishMisson4::_Complete() {
    if (auto* a = animator.get()) a->setTrigger("FadeIn");
    co_await engine::wait(0.5f);
    engine().scenes().load(kMissionResultsScene);
}

void FinishMisson4::show(const std::string& text) {
    if (auto* q = questDialog.get()) q->show(text);
}

/*
 * Applies the kill and level-up rules to KEY. awardKill() adds the experience and, at the
 * threshold, hands over to the Survivor component; levelUp() raises the level and stores it.
 */
#include "game/state/Progress.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "game/state/KEY.h"
#include "game/state/Saturating.h"
#include "game/state/ports/Survivor.h"

int64_t Progress::levelUpExp() { return int64_t{KEY::level} * 100; }

void Progress::awardKill(engine::Scene& scene, int experience) {
    KEY::exp = saturatingAdd(KEY::exp, experience);
    KEY::enemyKilledInCurrentMission = saturatingAdd(KEY::enemyKilledInCurrentMission, 1);
    if (KEY::exp >= levelUpExp())
        if (engine::GameObject* p = scene.findWithTag("Player"))
            if (auto* survivor = p->getComponent<Survivor>()) survivor->levelUp();
}

void Progress::levelUp(engine::PrefStore& prefs) {
    KEY::level = saturatingAdd(KEY::level, 1);
    KEY::deriveFromLevel();
    prefs.setInt(KEY::LEVEL, KEY::level);
    // Any surplus is dropped: at level 3, 290 + 25 makes 315 against 300, and level 4 starts from
    // 0.
    KEY::exp = 0;
}

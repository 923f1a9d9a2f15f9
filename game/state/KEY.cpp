/*
 * Lists the shared record as name and value pairs and puts it back to its start values. fields()
 * reads the statics afresh at each call, while startFields() returns one copy built from it during
 * static initialisation, so comparing the two shows what a run has changed. The numbers in
 * resetToStartValuesForTests() repeat the initialisers in KEY.h by hand, so a new or changed field
 * must be kept in step in all three places.
 */
#include "game/state/KEY.h"

std::vector<std::pair<std::string, int32_t>> KEY::fields() {
    return {
        {"coin", coin},
        {"level", level},
        {"exp", exp},
        {"max_hp", max_hp},
        {"speed", speed},
        {"hp", hp},
        {"isShotGunUnlock", isShotGunUnlock ? 1 : 0},
        {"isRifleUnlock", isRifleUnlock ? 1 : 0},
        {"totalAmmoShotGun", totalAmmoShotGun},
        {"totalAmmoRifle", totalAmmoRifle},
        {"totalBomb", totalBomb},
        {"GUN", GUN},
        {"isShootEffect", isShootEffect ? 1 : 0},
        {"isAllEnemyActive", isAllEnemyActive ? 1 : 0},
        {"currentMission", currentMission},
        {"enemyKilledInCurrentMission", enemyKilledInCurrentMission},
        {"coinEarnInCurrentMisson", coinEarnInCurrentMisson},
        {"star", star},
        {"hurtCount", hurtCount},
        {"isMissionComplete", isMissionComplete ? 1 : 0},
    };
}

namespace {

// The record as KEY.h starts it, taken before main runs (the fields are constant-initialised,
// so nothing can have changed them yet).
const std::vector<std::pair<std::string, int32_t>> kStartFields = KEY::fields();

}  // namespace

const std::vector<std::pair<std::string, int32_t>>& KEY::startFields() { return kStartFields; }

void KEY::resetToStartValuesForTests() {
    coin = 0;
    level = 1;
    exp = 1;
    max_hp = 3;
    // The start value before any load, not a derived one: deriveFromLevel() would give 5 at level
    // 1.
    speed = 10;
    hp = 3;
    isShotGunUnlock = false;
    isRifleUnlock = false;
    totalAmmoShotGun = 0;
    totalAmmoRifle = 0;
    totalBomb = 0;
    GUN = 0;
    isShootEffect = false;
    isAllEnemyActive = true;
    currentMission = 1;
    enemyKilledInCurrentMission = 0;
    coinEarnInCurrentMisson = 0;
    star = 0;
    hurtCount = 0;
    isMissionComplete = false;
}

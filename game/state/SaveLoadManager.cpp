/*
 * Moves lasting progress between KEY and the preference store, with load() and save() using the
 * same nine keys, so a newly stored field needs a line in both. Flags are written as 0 or 1, and a
 * stored number other than 1 reads back as false. Health and the mission counters are left
 * untouched.
 */
#include "game/state/SaveLoadManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/state/KEY.h"

void SaveLoadManager::load() {
    auto& prefs = engine().prefs();
    KEY::coin = prefs.getInt(KEY::COIN, 0);
    // Levels start at 1; a smaller stored one (a hand-edited or damaged value) is read as 1.
    KEY::level = std::max(prefs.getInt(KEY::LEVEL, 1), int32_t{1});
    KEY::exp = prefs.getInt(KEY::EXP, 0);
    // Must follow the level read above. max_hp and speed are not stored but worked out again here:
    // level 3 gives 5 and 7.
    KEY::deriveFromLevel();
    KEY::isShotGunUnlock = prefs.getInt(KEY::SHOTGUN_UNLOCK, 0) == 1;
    KEY::isRifleUnlock = prefs.getInt(KEY::RIFLE_UNLOCK, 0) == 1;
    KEY::totalAmmoShotGun = prefs.getInt(KEY::AMMO_SHORTGUN, 0);
    KEY::totalAmmoRifle = prefs.getInt(KEY::AMMO_RIFLE, 0);
    KEY::totalBomb = prefs.getInt(KEY::BOMB, 0);
    KEY::isShootEffect = prefs.getInt(KEY::SHOOT_EFFECT, 0) == 1;
}

void SaveLoadManager::save() {
    auto& prefs = engine().prefs();
    prefs.setInt(KEY::COIN, KEY::coin);
    prefs.setInt(KEY::LEVEL, KEY::level);
    prefs.setInt(KEY::EXP, KEY::exp);
    prefs.setInt(KEY::SHOTGUN_UNLOCK, KEY::isShotGunUnlock ? 1 : 0);
    prefs.setInt(KEY::RIFLE_UNLOCK, KEY::isRifleUnlock ? 1 : 0);
    prefs.setInt(KEY::AMMO_SHORTGUN, KEY::totalAmmoShotGun);
    prefs.setInt(KEY::AMMO_RIFLE, KEY::totalAmmoRifle);
    prefs.setInt(KEY::BOMB, KEY::totalBomb);
    prefs.setInt(KEY::SHOOT_EFFECT, KEY::isShootEffect ? 1 : 0);
}

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The game's one record of shared state. Every component reads and writes these fields
// directly; the record lives for the whole run and no scene load resets it.
class KEY {
public:
    KEY() = delete;

    // Preference keys; each text equals its own name.
    static inline const std::string GUN_MODE = "GUN_MODE";
    static inline const std::string COIN = "COIN";
    static inline const std::string BACKGROUND_MUSIC = "BACKGROUND_MUSIC";
    static inline const std::string SHOOT_EFFECT = "SHOOT_EFFECT";
    static inline const std::string SHOTGUN_UNLOCK = "SHOTGUN_UNLOCK";
    static inline const std::string RIFLE_UNLOCK = "RIFLE_UNLOCK";
    static inline const std::string AMMO_SHORTGUN = "AMMO_SHORTGUN";
    static inline const std::string AMMO_RIFLE = "AMMO_RIFLE";
    static inline const std::string EXP = "EXP";
    static inline const std::string LEVEL = "LEVEL";
    static inline const std::string MAX_HP = "MAX_HP";
    static inline const std::string SPEED = "SPEED";
    static inline const std::string TOTAL_DEAD = "TOTAL_DEAD";
    static inline const std::string BOMB = "BOMB";
    static inline const std::string VOLUME = "VOLUME";

    // Lasting progress (copied to and from the store by SaveLoadManager).
    static inline int32_t coin = 0;
    static inline int32_t level = 1;
    // Starts at 1 (not 0) until the first load; a load at level 1 brings the stored value.
    static inline int32_t exp = 1;
    static inline int32_t max_hp = 3;
    // Starts at 10 until the first load derives it from the level.
    static inline int32_t speed = 10;
    static inline int32_t hp = 3;
    static inline bool isShotGunUnlock = false;
    static inline bool isRifleUnlock = false;
    static inline int32_t totalAmmoShotGun = 0;
    static inline int32_t totalAmmoRifle = 0;
    static inline int32_t totalBomb = 0;
    // Selected gun: 0 pistol, 1 shotgun, 2 rifle. Not stored: every run starts with the pistol.
    static inline int32_t GUN = 0;
    static inline bool isShootEffect = false;

    // The current mission.
    static inline bool isAllEnemyActive = true;
    static inline int32_t currentMission = 1;
    static inline int32_t enemyKilledInCurrentMission = 0;
    static inline int32_t coinEarnInCurrentMisson = 0;
    static inline int32_t star = 0;
    static inline int32_t hurtCount = 0;
    static inline bool isMissionComplete = false;

    static inline const std::string UNLOCK_MISSION_2 = "UNLOCK_MISSION_2";
    static inline const std::string UNLOCK_MISSION_3 = "UNLOCK_MISSION_3";
    static inline const std::string UNLOCK_MISSION_4 = "UNLOCK_MISSION_4";
    static inline const std::string STAR_MISSION_1 = "STAR_MISSION_1";
    static inline const std::string STAR_MISSION_2 = "STAR_MISSION_2";
    static inline const std::string STAR_MISSION_3 = "STAR_MISSION_3";
    static inline const std::string STAR_MISSION_4 = "STAR_MISSION_4";

    // max_hp and speed from the level, as a load and a level-up both derive them. A level
    // the store brought in may be anything: one below 1 derives as level 1 (a survivor with
    // no health would spawn dead), and one near the top gives the largest max_hp rather than
    // wrapping round.
    static void deriveFromLevel() {
        const int32_t l = level < 1 ? 1 : level;
        max_hp = l > INT32_MAX - 2 ? INT32_MAX : l + 2;
        speed = l >= 6 ? 10 : l + 4;
    }

    // Every field by name, in declared order, flags as 0 or 1 (for reports and checks).
    static std::vector<std::pair<std::string, int32_t>> fields();
    // fields() as the program started, before anything wrote to the record.
    static const std::vector<std::pair<std::string, int32_t>>& startFields();

    // Puts every field back to its start value. For tests only: the game never resets the
    // record during a run.
    static void resetToStartValuesForTests();
};

// Lasting progress between the record and the preference store.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/state/KEY.h"
#include "game/state/SaveLoadManager.h"

using namespace engine;

namespace {

// Checks that the static values in KEY last from scene to scene through the preference store, by
// way of SaveLoadManager, which loads them when a scene opens and saves them when it is left.
// Scenes 1 and 2 each hold a manager, so going from 1 to 2 runs a save and then a load. KEY is
// shared by the whole process, while a new Engine starts with a store of its own. Values to be
// loaded must be in the store before the scene opens, and values to be saved must be set in KEY
// after it, or the load overwrites them.
class SaveLoadTest : public ::testing::Test {
protected:
    // KEY outlives the fixture, so it is reset both here and in TearDown; otherwise one test's
    // coins or unlocks would show up in the next.
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        auto scene = [](Scene& s) { s.createObject("state").addComponent<SaveLoadManager>(); };
        engine.scenes().add(1, scene);
        engine.scenes().add(2, scene);
    }
    void TearDown() override { KEY::resetToStartValuesForTests(); }
    PrefStore& prefs() { return engine.prefs(); }
    Engine engine;
};

// The record as the program starts it (taken before any test ran), and the tests' reset
// brings back exactly that.
TEST_F(SaveLoadTest, TheRecordStartsWithItsOwnValuesUntilTheFirstLoad) {
    // Copied into a map so that the comparison goes by name and value and not by the order of the
    // fields.
    std::map<std::string, int32_t> start(KEY::startFields().begin(), KEY::startFields().end());
    const std::map<std::string, int32_t> expected = {
        {"coin", 0}, {"level", 1}, {"exp", 1}, {"max_hp", 3}, {"speed", 10}, {"hp", 3},
        {"isShotGunUnlock", 0}, {"isRifleUnlock", 0}, {"totalAmmoShotGun", 0}, {"totalAmmoRifle", 0},
        {"totalBomb", 0}, {"GUN", 0}, {"isShootEffect", 0}, {"isAllEnemyActive", 1}, {"currentMission", 1},
        {"enemyKilledInCurrentMission", 0}, {"coinEarnInCurrentMisson", 0}, {"star", 0}, {"hurtCount", 0},
        {"isMissionComplete", 0}};
    EXPECT_EQ(start, expected);
    // One number and one flag are moved off their start values, so the reset has something to
    // undo.
    KEY::coin = 9;
    KEY::isAllEnemyActive = false;
    KEY::resetToStartValuesForTests();
    EXPECT_EQ(KEY::fields(), KEY::startFields());
    EXPECT_EQ(KEY::AMMO_SHORTGUN, "AMMO_SHORTGUN");
    EXPECT_EQ(KEY::STAR_MISSION_4, "STAR_MISSION_4");
}

// Distinct values in every lasting field, once with each unlock alone: two keys swapped in
// the save or the load would show.
TEST_F(SaveLoadTest, EveryLastingFieldRoundTripsUnderItsOwnKey) {
    for (bool shotgunOnly : {true, false}) {
        SCOPED_TRACE(shotgunOnly ? "shotgun unlocked" : "rifle unlocked");
        Engine fresh;
        auto scene = [](Scene& s) { s.createObject("state").addComponent<SaveLoadManager>(); };
        fresh.scenes().add(1, scene);
        fresh.scenes().add(2, scene);
        fresh.loadSceneNow(1);
        KEY::coin = 11;
        KEY::level = 7;
        KEY::exp = 13;
        KEY::totalAmmoShotGun = 17;
        KEY::totalAmmoRifle = 19;
        KEY::totalBomb = 5;
        KEY::isShotGunUnlock = shotgunOnly;
        KEY::isRifleUnlock = !shotgunOnly;
        KEY::isShootEffect = true;
        fresh.loadSceneNow(2);  // saves
        const std::map<std::string, int32_t> stored = {
            {"COIN", 11}, {"LEVEL", 7}, {"EXP", 13}, {"AMMO_SHORTGUN", 17}, {"AMMO_RIFLE", 19}, {"BOMB", 5},
            {"SHOTGUN_UNLOCK", shotgunOnly ? 1 : 0}, {"RIFLE_UNLOCK", shotgunOnly ? 0 : 1}, {"SHOOT_EFFECT", 1}};
        // None of the expected values is -1, so a key that was not written fails here instead of
        // passing as a 0.
        for (const auto& [key, value] : stored) EXPECT_EQ(fresh.prefs().getInt(key, -1), value) << key;
        // Leaving a scene saves, so the load is checked on a second store holding the same.
        Engine other;
        other.scenes().add(1, scene);
        for (const auto& [key, value] : stored) other.prefs().setInt(key, value);
        // Wipes what the first engine left in KEY; a coin count of 11 below can then only have
        // come out of the second store.
        KEY::resetToStartValuesForTests();
        other.loadSceneNow(1);
        EXPECT_EQ(KEY::coin, 11);
        EXPECT_EQ(KEY::level, 7);
        EXPECT_EQ(KEY::exp, 13);
        EXPECT_EQ(KEY::totalAmmoShotGun, 17);
        EXPECT_EQ(KEY::totalAmmoRifle, 19);
        EXPECT_EQ(KEY::totalBomb, 5);
        EXPECT_EQ(KEY::isShotGunUnlock, shotgunOnly);
        EXPECT_EQ(KEY::isRifleUnlock, !shotgunOnly);
        EXPECT_TRUE(KEY::isShootEffect);
        // Level 7 gives 7 + 2 = 9; max_hp has no key among those stored.
        EXPECT_EQ(KEY::max_hp, 9) << "derived from the level loaded";
    }
}

TEST_F(SaveLoadTest, AnEmptyStoreLoadsTheDefaults) {
    engine.loadSceneNow(1);
    EXPECT_EQ(KEY::coin, 0);
    EXPECT_EQ(KEY::level, 1);
    // The record starts with exp 1 and speed 10, so 0 and 5 here show that the load really
    // replaced them.
    EXPECT_EQ(KEY::exp, 0);
    EXPECT_EQ(KEY::max_hp, 3);
    EXPECT_EQ(KEY::speed, 5);
    EXPECT_FALSE(KEY::isShotGunUnlock);
    EXPECT_FALSE(KEY::isRifleUnlock);
    EXPECT_EQ(KEY::totalAmmoShotGun, 0);
    EXPECT_EQ(KEY::totalAmmoRifle, 0);
    EXPECT_EQ(KEY::totalBomb, 0);
    EXPECT_FALSE(KEY::isShootEffect);
}

TEST_F(SaveLoadTest, LevelsDeriveHealthAndSpeed) {
    // Stored levels out of the game's range: below 1 plays as level 1, none wraps round.
    struct Case { int32_t level, maxHp, speed, loadedLevel = 0; };
    // Health is level + 2 and speed is level + 4 up to 10: level 5 gives 7 and 9, level 6 gives 8
    // and 10. At the top, 2147483645 + 2 is exactly INT32_MAX, and a higher level must stay there
    // instead of overflowing.
    for (Case c : {Case{1, 3, 5}, Case{5, 7, 9}, Case{6, 8, 10}, Case{9, 11, 10}, Case{20, 22, 10},
                   Case{0, 3, 5, 1}, Case{-7, 3, 5, 1}, Case{INT32_MIN, 3, 5, 1},
                   Case{2147483644, 2147483646, 10}, Case{2147483645, INT32_MAX, 10}, Case{INT32_MAX, INT32_MAX, 10}}) {
        Engine fresh;
        fresh.scenes().add(1, [](Scene& s) { s.createObject("state").addComponent<SaveLoadManager>(); });
        fresh.prefs().setInt(KEY::LEVEL, c.level);
        fresh.loadSceneNow(1);
        EXPECT_EQ(KEY::max_hp, c.maxHp) << "level " << c.level;
        EXPECT_EQ(KEY::speed, c.speed) << "level " << c.level;
        // A loadedLevel of 0 means the level comes back as stored; it can't be mistaken for a real
        // result, since levels below 1 load as 1.
        EXPECT_EQ(KEY::level, c.loadedLevel ? c.loadedLevel : c.level);
    }
}

TEST_F(SaveLoadTest, OnlyAStoredOneCountsAsTrue) {
    // The flags get 2, 1 and -1, so a load that took every nonzero number as true would fail on
    // the first and the last.
    prefs().setInt(KEY::SHOTGUN_UNLOCK, 2);
    prefs().setInt(KEY::RIFLE_UNLOCK, 1);
    prefs().setInt(KEY::SHOOT_EFFECT, -1);
    engine.loadSceneNow(1);
    EXPECT_FALSE(KEY::isShotGunUnlock);
    EXPECT_TRUE(KEY::isRifleUnlock);
    EXPECT_FALSE(KEY::isShootEffect);
}

TEST_F(SaveLoadTest, LeavingASceneSavesBeforeTheNextSceneLoads) {
    engine.loadSceneNow(1);
    KEY::exp = 42;
    KEY::totalAmmoRifle = 17;
    KEY::isShootEffect = true;
    KEY::hp = 1;
    // Something wrote the setting behind the record's back; the save wins.
    prefs().setInt(KEY::SHOOT_EFFECT, 0);
    engine.scenes().load(2);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.scene().index(), 2);
    // The first load found no EXP and set 0, so a load that ran ahead of the save would give 0
    // here, not 42.
    EXPECT_EQ(KEY::exp, 42) << "a load before the save would have brought back the old value";
    EXPECT_EQ(KEY::totalAmmoRifle, 17);
    EXPECT_TRUE(KEY::isShootEffect);
    EXPECT_EQ(prefs().getInt(KEY::SHOOT_EFFECT), 1);
    EXPECT_EQ(prefs().getInt(KEY::EXP), 42);
    EXPECT_EQ(KEY::hp, 1) << "health is not part of the lasting state";
    EXPECT_FALSE(prefs().hasKey("hp"));
    auto stored = prefs().all();
    for (const char* k : {"COIN", "LEVEL", "EXP", "SHOTGUN_UNLOCK", "RIFLE_UNLOCK", "AMMO_SHORTGUN", "AMMO_RIFLE",
                          "BOMB", "SHOOT_EFFECT"})
        EXPECT_EQ(stored.count(k), 1u) << k;
    EXPECT_EQ(stored.size(), 9u) << "the save writes exactly its nine keys";
}

}  // namespace

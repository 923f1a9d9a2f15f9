// Magazines, reloads, the gun cycle, grenades and the camera shake of a shot.
#include <cmath>

#include "PlayerFixture.h"
#include "engine/audio/AudioSource.h"

namespace playertest {
namespace {

using Guns = PlayerFixture;

// One call does it all: FireBullet() spends the cartridge, finds the magazine at 0 and starts the
// reload before it returns, so the flag, the label and the bullet are checked with no frame
// between. The reload then has two stages: the magazine is refilled at 1.5 s, but isGunReloading
// stays set until 2.0 s.
TEST_F(Guns, TheLastCartridgeStartsAReloadThatBlocksTheGunForTwoSeconds) {
    build();
    gun->ammoPistol = 1;
    gun->FireBullet();
    EXPECT_TRUE(gun->isGunReloading);
    EXPECT_EQ(ammo->text, "0/10 (\u221E)");
    EXPECT_EQ(count("bullet"), 1);
    frame(2);
    // Presses during the reload do nothing at all: no bullet, not even the empty click.
    for (int i = 0; i < 10; ++i) {
        // seconds(0.18) rounds to 11 frames, so ten presses take 110 frames; with the two before
        // them that is 112 frames, about 1.87 s. That lands between the refill and the release,
        // which is why the magazine reads 10 while the gun is still blocked.
        gun->FireBullet();
        EXPECT_FALSE(gun->audioGunEmpty->isPlaying());
        seconds(0.18);
    }
    EXPECT_EQ(count("bullet"), 0);
    EXPECT_EQ(gun->ammoPistol, 10) << "refilled after 1.5 s";
    EXPECT_TRUE(gun->isGunReloading);
    // 12 more frames make 124, about 2.07 s, just past the release.
    seconds(0.2);
    EXPECT_EQ(ammo->text, "10/10 (\u221E)");
    EXPECT_FALSE(gun->isGunReloading) << "free again after 2.0 s";
    gun->FireBullet();
    EXPECT_EQ(count("bullet"), 1);
    EXPECT_EQ(gun->ammoPistol, 9);
}

// One shotgun cartridge makes three bullets, so the count is 3 while the magazine drops by 1. With
// a reserve of 0 the gun must not enter the reloading state.
TEST_F(Guns, AShotgunWithOneCartridgeAndNoReserveOnlyClicksAfterItsShot) {
    KEY::isShotGunUnlock = true;
    KEY::GUN = 1;
    KEY::totalAmmoShotGun = 0;
    build();
    gun->ammoShotGun = 1;
    gun->FireBullet();
    EXPECT_EQ(count("bullet"), 3);
    EXPECT_FALSE(gun->isGunReloading) << "no reserve: the reload request only clicks";
    EXPECT_TRUE(gun->audioGunEmpty->isPlaying());
    EXPECT_EQ(ammo->text, "0/3 (0)");
    seconds(1.0);
    gun->FireBullet();
    EXPECT_TRUE(gun->audioGunEmpty->isPlaying());
    // Ammunition picked up later raises the reserve but does not reload by itself.
    KEY::totalAmmoShotGun = 6;
    // Longer than a whole 2 s reload, so one started by the pickup would have filled the magazine
    // by now.
    seconds(3.0);
    EXPECT_EQ(gun->ammoShotGun, 0);
    EXPECT_EQ(count("bullet"), 0);
}

// The refill looks at KEY::GUN when the wait ends, not when the reload began. The reserve of 2 is
// below the shotgun's magazine of 3, so all of it moves over: 2 in the magazine, 0 left.
TEST_F(Guns, AReloadRefillsTheGunSelectedWhenItsWaitEnds) {
    KEY::isShotGunUnlock = true;
    KEY::totalAmmoShotGun = 2;
    build();
    gun->ammoPistol = 1;
    gun->FireBullet();  // the pistol's last cartridge: reload
    seconds(0.5);
    player->changeGun();  // to the shotgun, mid-reload
    EXPECT_EQ(KEY::GUN, 1);
    // 30 frames before the change and 66 after it make 1.6 s, past the refill at 1.5 s but before
    // the gun is free at 2.0 s.
    seconds(1.1);
    EXPECT_EQ(gun->ammoPistol, 0) << "the gun that started the reload keeps its empty magazine";
    EXPECT_EQ(gun->ammoShotGun, 2);
    EXPECT_EQ(KEY::totalAmmoShotGun, 0);
    EXPECT_EQ(ammo->text, "2/3 (0)");
}

TEST_F(Guns, TheSurvivorIsFullSizeAgainAfterAReloadEvenWhenTheGunChangesDuringIt) {
    KEY::isShotGunUnlock = true;
    KEY::totalAmmoShotGun = 6;
    build();
    auto fullSize = [&] {
        // The scale is animated, so it is compared with a small tolerance and not for equality.
        const Vec2 s = playerObject->localScale();
        return std::fabs(s.x - 1.0f) < 1e-4f && std::fabs(s.y - 1.0f) < 1e-4f;
    };
    gun->ammoPistol = 1;
    gun->FireBullet();
    seconds(2.5);
    EXPECT_TRUE(fullSize()) << "after a whole reload: " << playerObject->localScale().x;

    gun->ammoPistol = 1;
    gun->FireBullet();
    seconds(0.6);  // the reload has the survivor ducked
    // An assertion that stops the test: unless the survivor is ducked at the moment of the change,
    // the final check would prove nothing.
    ASSERT_FALSE(fullSize());
    player->changeGun();  // new animations, mid-reload
    seconds(2.5);
    EXPECT_TRUE(fullSize()) << "after a gun change mid-reload: " << playerObject->localScale().x;
}

// The rifle holds one cartridge, so each shot empties it and starts a reload. The reserve is
// charged at the refill and not at the shot: it still reads 5 after firing and 4 once loaded.
TEST_F(Guns, TheRifleReloadTakesOneFromTheReserve) {
    KEY::isRifleUnlock = true;
    KEY::GUN = 2;
    KEY::totalAmmoRifle = 5;
    build();
    gun->FireBullet();
    EXPECT_EQ(ammo->text, "0/1 (5)");
    seconds(2.0);
    EXPECT_EQ(ammo->text, "1/1 (4)");
}

TEST_F(Guns, TheGunCyclePassesOverGunsNotOwned) {
    struct Case { bool shotgun, rifle; std::vector<int> cycle; };
    const Case cases[] = {
        {false, false, {0, 0, 0}},
        {false, true, {2, 0, 2, 0}},
        {true, false, {1, 0, 1}},
        {true, true, {1, 2, 0, 1}},
    };
    build();
    for (const Case& c : cases) {
        // Set directly, so each row starts from gun 0 whatever the last row ended on. With only
        // the rifle owned, the first change skips 1 and gives 2, and the next wraps round to 0.
        KEY::GUN = 0;
        KEY::isShotGunUnlock = c.shotgun;
        KEY::isRifleUnlock = c.rifle;
        for (int expected : c.cycle) {
            player->changeGun();
            EXPECT_EQ(KEY::GUN, expected) << "shotgun " << c.shotgun << " rifle " << c.rifle;
            // The choice is also stored in the preferences; the default of -1 is no gun number, so
            // a missing key fails the check.
            EXPECT_EQ(engine.prefs().getInt(KEY::GUN_MODE, -1), expected);
        }
    }
}

TEST_F(Guns, GrenadesNeedStockAndTheThrowIsStored) {
    build();
    KEY::totalBomb = 0;
    gun->thrownBomb();
    EXPECT_TRUE(gun->audioGunEmpty->isPlaying());
    EXPECT_EQ(count("grenade"), 0);
    // A refused throw must not write the stock to the preferences.
    EXPECT_FALSE(engine.prefs().hasKey(KEY::BOMB));

    KEY::totalBomb = 1;
    gun->isGunReloading = true;  // throwing does not care about a reload
    gun->thrownBomb();
    EXPECT_EQ(count("grenade"), 1);
    EXPECT_EQ(KEY::totalBomb, 0);
    EXPECT_EQ(engine.prefs().getInt(KEY::BOMB, -1), 0);
    GameObject* g = engine.scene().findWithTag("grenade");
    frame(5);
    EXPECT_GT(g->position().x, 0.8f) << "thrown along the player's facing";
}

// The pellets are read by position in the list: middle, then plus, then minus. At a facing of 30
// degrees the headings are 30, 37.125 and 22.875, far from the jump of atan2 at 180, so plain
// subtraction is enough.
TEST_F(Guns, TheShotgunsSidePelletsLeaveAboutSevenDegreesFromTheMiddleOne) {
    KEY::isShotGunUnlock = true;
    KEY::GUN = 1;
    build();
    playerObject->setRotation(30.0f);
    frame();
    gun->FireBullet();
    frame();
    auto pellets = engine.scene().findAllWithTag("bullet");
    ASSERT_EQ(pellets.size(), 3u);
    auto heading = [](GameObject* b) {
        Vec2 v = b->getComponent<Rigidbody>()->velocity();
        return std::atan2(v.y, v.x) * Vec2::kRadToDeg;
    };
    EXPECT_NEAR(heading(pellets[0]), 30.0f, 0.1f);
    EXPECT_NEAR(heading(pellets[1]) - heading(pellets[0]), 7.125f, 0.1f);
    EXPECT_NEAR(heading(pellets[2]) - heading(pellets[0]), -7.125f, 0.1f);
}

TEST_F(Guns, AShotShakesTheCameraOnlyWithTheSettingOn) {
    build();
    KEY::isShootEffect = false;
    gun->FireBullet();
    frame();
    EXPECT_EQ(noise->amplitudeGain, 0.0f);

    KEY::isShootEffect = true;
    gun->FireBullet();
    // Read without running a frame: the shake sets both gains within the FireBullet() call itself.
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.2f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 2.0f);
}

TEST_F(Guns, AShakeLastsUntilTheSummedFrameTimesReachItsLength) {
    build();
    struct Case { double frameTime; float duration; int framesUp; };
    // 0.1 s at 60 fps: six frames; at 0.15 s a frame, one; a length of 0 only resets.
    for (Case c : {Case{1.0 / 60.0, 0.1f, 6}, Case{0.15, 0.1f, 1}, Case{1.0 / 60.0, 0.0f, 0}}) {
        // A value that is neither the resting 0 nor a shot's 1.2, so the zero-length shake has to
        // reset it actively to pass.
        noise->amplitudeGain = 0.7f;
        engine.frame(c.frameTime);  // the shot's own frame sets how long it counts
        gun->startSequence(shaker->shake(c.duration));
        int up = 0;
        for (int i = 0; i < 20; ++i) {
            // Looked at before the frame runs, so the first count sees what startSequence() left
            // behind. That is how a shake ended by its first frame still counts as one.
            if (noise->amplitudeGain == shaker->ShakeAmplitude) ++up;
            engine.frame(c.frameTime);
        }
        EXPECT_EQ(up, c.framesUp) << "frame time " << c.frameTime << ", length " << c.duration;
        EXPECT_EQ(noise->amplitudeGain, 0.0f);
    }
}

// With no noise channel the shake must neither raise the gain nor reset it, so 0.5 has to survive.
TEST_F(Guns, WithoutAVirtualCameraAShakeDoesNothing) {
    build();
    shaker->virtualCameraNoise = nullptr;
    noise->amplitudeGain = 0.5f;
    gun->startSequence(shaker->shake(1.0f));
    frame(3);
    EXPECT_EQ(noise->amplitudeGain, 0.5f);
}

}  // namespace
}  // namespace playertest

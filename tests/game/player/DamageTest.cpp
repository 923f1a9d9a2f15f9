/*
 * Checks what zombies, the boss, blasts, freezes and pickups do to the survivor in a running
 * mission scene. A test sets the static KEY values it needs, calls build(), steps frames or
 * seconds, then reads KEY, the stored prefs and the HUD message. Order matters: build() starts the
 * current health at max_hp, so a test that wants a wounded survivor lowers hp afterwards. Contact
 * damage comes from objects put in the scene, while a direct hurt(1) plays the part of a blast.
 * Timed checks look just before and just after the moment a change is due.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerFixture.h"

namespace {

using namespace playertest;

// Builds with the mission HUD, since these tests read its message line and open its death dialog.
class DamageTest : public PlayerFixture {
protected:
    DamageTest() : PlayerFixture(kMissionHud) {}
};

TEST_F(DamageTest, AZombieTouchCostsOneAtOnceAndAgainAfterEachTwoSecondFlash) {
    KEY::max_hp = 10;
    build([this](Scene& s) { zombie(s); });
    frame(2);  // the first physics step of the contact
    EXPECT_EQ(KEY::hp, 9);
    EXPECT_TRUE(player->isHurt);
    // The flash shields the survivor for 2 s. At about 1.9 s the lasting contact has cost nothing
    // more; by 2.1 s the second point is gone, 10 to 9 to 8.
    seconds(1.9);
    EXPECT_EQ(KEY::hp, 9);
    seconds(0.2);
    EXPECT_EQ(KEY::hp, 8);
    EXPECT_EQ(KEY::hurtCount, 2);
}

TEST_F(DamageTest, NothingHurtsOnceTheMissionIsComplete) {
    // Set before the build, so the flag already holds at the first contact with either enemy.
    KEY::isMissionComplete = true;
    build([this](Scene& s) {
        zombie(s);
        boss(s, {-0.5f, 0.0f});
    });
    seconds(1);
    player->hurt(1);  // a blast
    EXPECT_EQ(KEY::hp, 3);
    EXPECT_EQ(KEY::hurtCount, 0);
}

TEST_F(DamageTest, FrozenEnemiesDoNotHurtButBlastsStillDo) {
    KEY::max_hp = 10;
    build();
    player->startSequence(player->_frozen());
    // Added once the freeze has begun, so no contact can cost health before it. The one second
    // stepped here lies well inside the freeze's five.
    GameObject& z = zombie(engine.scene());
    seconds(1);
    EXPECT_EQ(KEY::hp, 10);
    player->hurt(1);
    EXPECT_EQ(KEY::hp, 9);
    engine.scene().destroy(z);
}

// The first freeze is due to end at 5 s and the second, begun at 3 s, at 8 s. The checks at 4.9 s
// and 5.1 s show that the earlier end wins and the time is not extended.
TEST_F(DamageTest, ASecondFreezeThreeSecondsInEndsWithTheFirst) {
    build();
    player->startSequence(player->_frozen());
    seconds(3);
    player->startSequence(player->_frozen());
    seconds(1.9);
    EXPECT_FALSE(KEY::isAllEnemyActive);
    seconds(0.2);
    EXPECT_TRUE(KEY::isAllEnemyActive);
}

TEST_F(DamageTest, AFreezeEndingUnderAnOpenDialogLeavesTheEnemiesStopped) {
    build();
    player->startSequence(player->_frozen());
    seconds(1);
    die();  // the death dialog opens
    ASSERT_TRUE(dialogOpen());
    // Six seconds after the freeze began its five are over, yet the open dialog still holds the
    // enemies.
    seconds(5);
    EXPECT_FALSE(KEY::isAllEnemyActive);
    // YES: the reborn lets them go 3 s later, not the freeze.
    hud.deadDialog->viewVideo();
    seconds(2.9);
    EXPECT_FALSE(KEY::isAllEnemyActive);
    seconds(0.2);
    EXPECT_TRUE(KEY::isAllEnemyActive);
}

TEST_F(DamageTest, TheBossHitsForThreeShovesAndSpinsEveryStepInItsReach) {
    KEY::max_hp = 10;
    build([this](Scene& s) { boss(s); });
    frame(2);
    EXPECT_EQ(KEY::hp, 7);
    Rigidbody& body = *playerObject->getComponent<Rigidbody>();
    // Immune while flashing, yet still turned: the facing changes step after step.
    float last = body.rotation();
    int turns = 0;
    // Ten rounds of two frames take a third of a second, well inside the 2 s flash, so health must
    // stay at 7. Five changes out of ten are enough, which leaves room for rounds where the facing
    // happens to repeat.
    for (int i = 0; i < 10; ++i) {
        frame(2);
        if (body.rotation() != last) ++turns;
        last = body.rotation();
    }
    EXPECT_GE(turns, 5);
    EXPECT_EQ(KEY::hp, 7);
}

TEST_F(DamageTest, ADeadSurvivorCannotDieAgain) {
    build();
    die();
    // Read after the death, so the later comparison holds whatever total the store had before.
    const int deaths = engine.prefs().getInt(KEY::TOTAL_DEAD, 0);
    // Without this wait the flash alone would turn the two blasts away, and the test would say
    // nothing about being dead.
    seconds(2.5);  // the flash is over
    player->hurt(1);
    player->hurt(1);
    EXPECT_EQ(engine.prefs().getInt(KEY::TOTAL_DEAD, 0), deaths);
    EXPECT_EQ(player->deadCount, 1);
    EXPECT_EQ(KEY::hurtCount, 1);
}

// One pickup of each kind, taken on touching, with what it gives and says.
TEST_F(DamageTest, EachPickupGivesItsEffectAndMessage) {
    struct Case {
        const char* tag;
        int gun;
        // Runs after the pickup is taken. It gets the fixture as an argument because the lambdas
        // capture nothing.
        std::function<void(DamageTest&)> check;
    };
    const Case cases[] = {
        {"money", 0,
         [](DamageTest& t) {
             // The case starts with 5 coins and the gift varies from 1 to 99, so it is worked out
             // backwards: a total of 42 means 37 were given, and the message must read "+37
             // coins".
             const int n = KEY::coin - 5;
             EXPECT_GE(n, 1);
             EXPECT_LE(n, 99);
             EXPECT_EQ(KEY::coinEarnInCurrentMisson, n);
             EXPECT_EQ(t.engine.prefs().getInt(KEY::COIN, -1), KEY::coin);
             EXPECT_EQ(t.message(), "+" + std::to_string(n) + " coins");
         }},
        {"restore_hp", 0,
         [](DamageTest& t) {
             EXPECT_EQ(KEY::hp, KEY::max_hp);
             EXPECT_EQ(t.message(), "Restore full HP");
         }},
        {"restore_ammo", 0,
         [](DamageTest& t) {
             // Gun 0 gains no ammo from this pickup, and no message is shown.
             EXPECT_EQ(KEY::totalAmmoShotGun + KEY::totalAmmoRifle, 0);
             EXPECT_EQ(t.message(), "");
         }},
        {"restore_ammo", 1,
         [](DamageTest& t) {
             EXPECT_EQ(KEY::totalAmmoRifle, 0);
             // The stock was empty before, so the new total is also the amount given.
             EXPECT_EQ(t.message(), "+" + std::to_string(KEY::totalAmmoShotGun) + " bullets");
         }},
        {"restore_ammo", 2,
         [](DamageTest& t) { EXPECT_EQ(t.message(), "+" + std::to_string(KEY::totalAmmoRifle) + " bullets"); }},
        {"snow", 0,
         [](DamageTest& t) {
             EXPECT_FALSE(KEY::isAllEnemyActive);
             EXPECT_EQ(t.message(), "Frozen zombie in 5 seconds");
         }},
        {"bomb_item", 0,
         [](DamageTest& t) {
             EXPECT_EQ(KEY::totalBomb, 3);
             EXPECT_EQ(t.engine.prefs().getInt(KEY::BOMB, -1), 3);
             EXPECT_EQ(t.message(), "+1 grenade");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " gun " + std::to_string(c.gun));
        // The test framework runs these two once for a whole test, so the loop calls them itself
        // to give each row a fresh engine and fresh KEY values.
        TearDown();
        SetUp();
        KEY::coin = 5;
        KEY::totalBomb = 2;
        KEY::max_hp = 6;
        KEY::isShotGunUnlock = KEY::isRifleUnlock = true;
        KEY::GUN = c.gun;
        build();
        // Must follow build(), which fills health to the maximum of 6; at 2 the health pickup has
        // something to restore.
        KEY::hp = 2;
        GameObject& item = pickup(engine.scene(), c.tag);
        ObjectRef ref(item);
        frame(3);
        // Being destroyed, deactivated or left with its collider off all count as taken. The
        // reference is tested first, so a destroyed pickup is not read.
        EXPECT_FALSE(ref.get() && ref->activeInHierarchy() && ref->getComponent<Collider>()->enabled())
            << "the pickup is still in play";
        c.check(*this);
    }
}

// Stored counts at the 32-bit top stay there when a pickup or a death adds to them.
TEST_F(DamageTest, PickupsAndDeathsAtTheTopOfTheStoredCountsStayThere) {
    struct Case {
        const char* what;  // a pickup's tag, or "death"
        int gun;
        // Null for a death, whose total is kept in the store alone; that row plants its starting
        // value there.
        int32_t* count;
        const std::string* key;  // where the store keeps it; none: not written by the pickup
    };
    const Case cases[] = {
        {"money", 0, &KEY::coin, &KEY::COIN},
        {"money", 0, &KEY::coinEarnInCurrentMisson, nullptr},
        {"restore_ammo", 1, &KEY::totalAmmoShotGun, nullptr},
        {"restore_ammo", 2, &KEY::totalAmmoRifle, nullptr},
        {"bomb_item", 0, &KEY::totalBomb, &KEY::BOMB},
        {"death", 0, nullptr, &KEY::TOTAL_DEAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " gun " + std::to_string(c.gun));
        TearDown();
        SetUp();
        KEY::isShotGunUnlock = KEY::isRifleUnlock = true;
        KEY::GUN = c.gun;
        // One more on top of INT32_MAX would overflow a signed 32-bit count, so both the live
        // value and the stored one must stay put.
        if (c.count)
            *c.count = INT32_MAX;
        else
            engine.prefs().setInt(*c.key, INT32_MAX);
        build();
        if (c.count) {
            pickup(engine.scene(), c.what);
            frame(3);
            EXPECT_EQ(*c.count, INT32_MAX);
        } else {
            die();
        }
        if (c.key) {
            EXPECT_EQ(engine.prefs().getInt(*c.key, 0), INT32_MAX);
        }
    }
}

TEST_F(DamageTest, TwoCoinPickupsBothCountAndTheStoreFollowsEach) {
    build();
    pickup(engine.scene(), "money");
    frame(3);
    const int first = KEY::coin;
    EXPECT_EQ(engine.prefs().getInt(KEY::COIN, -1), first);
    pickup(engine.scene(), "money");
    frame(3);
    EXPECT_GT(KEY::coin, first);
    // Both counts start from zero here, so they stay equal after two pickups.
    EXPECT_EQ(KEY::coinEarnInCurrentMisson, KEY::coin);
    EXPECT_EQ(engine.prefs().getInt(KEY::COIN, -1), KEY::coin);
}

TEST_F(DamageTest, APickupWithoutItemScriptVanishesAndStillGives) {
    build();
    // The last argument leaves the item script off, so the pickup has to go and give its grenade
    // without that script's help.
    ObjectRef item(pickup(engine.scene(), "bomb_item", false));
    frame(3);
    EXPECT_FALSE(item.get());
    EXPECT_EQ(KEY::totalBomb, 1);
}

TEST_F(DamageTest, APickupWithoutItemScriptTouchedByTwoCollidersInOneStepIsTakenOnce) {
    // Two colliders of one survivor can report the same pickup in a single step, before it is gone
    // from the scene; counting each report would give 2.
    build([this](Scene& s) {
        // A second collider on the survivor, both over the pickup.
        playerObject->addComponent<Collider>().setCircle(0.2f);
        pickup(s, "bomb_item", false);
    });
    frame(3);
    EXPECT_EQ(KEY::totalBomb, 1);
    EXPECT_EQ(engine.prefs().getInt(KEY::BOMB, 0), 1);
}

TEST_F(DamageTest, TheHealthPickupIsWastedOnADeadSurvivor) {
    build();
    die();
    GameObject& item = pickup(engine.scene(), "restore_hp");
    ObjectRef ref(item);
    frame(3);
    // A restore here would leave a living survivor behind an open death dialog.
    EXPECT_LE(KEY::hp, 0);
    EXPECT_NE(message(), "Restore full HP");
    EXPECT_TRUE(dialogOpen());
}

TEST_F(DamageTest, TheFlashlightSwitchesOnWithItsMessage) {
    build();
    ASSERT_FALSE(playerObject->child(1)->activeSelf());
    player->turnOnFlashLight();
    EXPECT_TRUE(playerObject->child(1)->activeSelf());
    EXPECT_EQ(message(), "Found flashlight");
}

}  // namespace

namespace {

using namespace playertest;

// Covers holds that end while a finger rests on the joystick: letting the enemies go again must
// not reset the controls.
class FreezeInPlayTest : public PlayerFixture {
protected:
    FreezeInPlayTest() : PlayerFixture(kMissionHud) {}
};

TEST_F(FreezeInPlayTest, AFreezeOrARebornEndingInPlayLeavesTheThumbOnTheJoystick) {
    // A handheld: the joystick shows from the first touch on.
    services.input()->forceHandheld(true);
    build();
    GameObject& stickObject = *hud.controls->child(0);
    auto* stick = stickObject.getComponent<ui::Joystick>();
    // Lands finger 1 in the stick's middle, then drags it right by 0.4 of the stick's width. The
    // frame between lets the touch register before the move.
    auto holdRight = [&] {
        const ui::Rect r = services.ui()->nodeOf(stickObject).screen;
        services.input()->touchDown(1, r.center());
        frame();
        services.input()->touchMove(1, r.center() + Vec2{r.w * 0.4f, 0});
        frame();
        ASSERT_GT(stick->horizontal(), 0.5f);
    };
    holdRight();
    player->startSequence(player->_frozen());
    // Just past the freeze's 5 s, with the finger still down and no new touch to hide a dropped
    // one.
    seconds(5.1);
    EXPECT_TRUE(KEY::isAllEnemyActive);
    EXPECT_GT(stick->horizontal(), 0.5f) << "the freeze's end let go of the joystick";
    EXPECT_GT(playerObject->position().x, 1.0f);
    // Lifts finger 1 so that the second half can put it down afresh on the controls the reborn
    // brings back.
    services.input()->touchUp(1, {0, 0});
    frame();

    die();
    hud.deadDialog->viewVideo();
    frame();
    holdRight();
    seconds(3.2);
    EXPECT_TRUE(KEY::isAllEnemyActive);
    EXPECT_GT(stick->horizontal(), 0.5f) << "the reborn's end let go of the joystick";
}

}  // namespace

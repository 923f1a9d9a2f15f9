/*
 * Opens the shop with a chosen store, clicks its buttons by name and compares three things: the
 * dialog shown, the live record in KEY and the stored preferences. Entering the shop reads the
 * store into the record, so stored values go in before load and changes meant for an open shop go
 * straight to KEY. A first purchase of a gun passes through a confirm dialog, while ammunition and
 * grenades are bought by the click itself.
 */
#include "game/menus/MenuFixture.h"

#include "game/menus/EquipmentController.h"

namespace menutest {
namespace {

class ShopTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        gameScenes();
    }
    // The shop with this much in the store.
    void open(int coins, bool shotgun = false, int bombs = 0) {
        // A shop already open saves its record when it is left; leave it before storing.
        if (engine.hasScene()) load(SceneIndex::GameEnd);
        // A fresh store keeps one case's purchases out of the next: keys not set here, such as the
        // ammunition, start out absent. It must be in place before the load below, which reads it.
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        prefs().setInt(KEY::COIN, coins);
        prefs().setInt(KEY::SHOTGUN_UNLOCK, shotgun ? 1 : 0);
        prefs().setInt(KEY::BOMB, bombs);
        load(SceneIndex::Shop);
    }
    // Joins the names of all open dialogs, so two open at once give a string that matches no
    // single expected name.
    std::string dialogShown() {
        std::string shown;
        for (const char* d : {"ConfirmDialog", "WarningDialog", "LimitDialog"})
            if (object(d)->activeSelf()) shown += d;
        return shown.empty() ? "none" : shown;
    }
};

TEST_F(ShopTest, PricesAndTheGrenadeCapAtTheirEdges) {
    struct Case {
        const char* what;
        int coins;
        bool shotgun;
        int bombs;
        const char* button;
        const char* dialog;
        int coinsAfter, ammoAfter, bombsAfter;
    };
    // Each limit is tried from both sides. A locked shotgun needs 2000 coins and an owned one
    // sells 10 rounds for 50; grenades cost 100 and stop at ten. Clicking the locked gun with
    // enough coins only opens the dialog, so the coins stay at 2000.
    const Case cases[] = {
        {"2000 coins offer the shotgun", 2000, false, 0, "Shotgun", "ConfirmDialog", 2000, 0, 0},
        {"1999 coins do not", 1999, false, 0, "Shotgun", "WarningDialog", 1999, 0, 0},
        {"4999 coins do not buy the rifle", 4999, false, 0, "Rifle", "WarningDialog", 4999, 0, 0},
        {"50 coins buy a pack", 50, true, 0, "Shotgun", "none", 0, 10, 0},
        {"49 coins do not", 49, true, 0, "Shotgun", "WarningDialog", 49, 0, 0},
        {"ten grenades and 100 coins", 100, false, 10, "Grenade", "LimitDialog", 100, 0, 10},
        {"ten grenades and 99 coins: the coins are checked first", 99, false, 10, "Grenade", "WarningDialog", 99, 0, 10},
        {"nine grenades and 100 coins", 100, false, 9, "Grenade", "none", 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.coins, c.shotgun, c.bombs);
        click(c.button);
        EXPECT_EQ(dialogShown(), c.dialog);
        // The default of -1 in the store checks below makes a key that was not written fail, even
        // where 0 is expected.
        EXPECT_EQ(KEY::coin, c.coinsAfter);
        EXPECT_EQ(KEY::totalAmmoShotGun, c.ammoAfter);
        EXPECT_EQ(KEY::totalBomb, c.bombsAfter);
        // The store agrees with the record after every purchase.
        EXPECT_EQ(prefs().getInt(KEY::COIN, -1), c.coinsAfter);
        EXPECT_EQ(prefs().getInt(KEY::BOMB, -1), c.bombsAfter);
    }
}

TEST_F(ShopTest, AnAmmunitionPackOnAReserveNearTheTopFillsItToTheTop) {
    open(50, true);
    // Set on the record after the shop has loaded. A pack adds 10 but there is room for only 5, so
    // a plain sum would overflow; the count must stop at INT32_MAX, and the full 50 coins are
    // still charged.
    KEY::totalAmmoShotGun = INT32_MAX - 5;
    click("Shotgun");
    EXPECT_EQ(KEY::totalAmmoShotGun, INT32_MAX);
    EXPECT_EQ(prefs().getInt(KEY::AMMO_SHORTGUN, 0), INT32_MAX);
    EXPECT_EQ(KEY::coin, 0);
}

TEST_F(ShopTest, TheConfirmDialogSpendsOnAcceptOnlyAndOnlyOnce) {
    // 2100 leaves 100 after the 2000 for the gun, too little for a second one, so a repeated
    // accept that looked at the coins first would show the warning.
    open(2100);
    click("Shotgun");
    click("btnNo");
    EXPECT_EQ(dialogShown(), "none");
    EXPECT_EQ(KEY::coin, 2100);
    EXPECT_FALSE(KEY::isShotGunUnlock);

    click("Shotgun");
    EquipmentController& shop = *find<EquipmentController>();
    click("btnYes");
    EXPECT_EQ(KEY::coin, 100);
    EXPECT_TRUE(KEY::isShotGunUnlock);
    EXPECT_EQ(prefs().getInt(KEY::SHOTGUN_UNLOCK, 0), 1);
    EXPECT_EQ(prefs().getInt(KEY::COIN, -1), 100);
    EXPECT_EQ(engine.log().lines().back(), "buy short gun");
    EXPECT_EQ(dialogShown(), "none");
    // A second accept (a double click, a held Submit) finds the gun owned: nothing is spent,
    // and no warning of coins the player has.
    shop.OK();
    EXPECT_EQ(KEY::coin, 100);
    EXPECT_EQ(dialogShown(), "none");
}

TEST_F(ShopTest, AnAcceptTheCoinsNoLongerCoverSpendsNothing) {
    open(5000);
    click("Rifle");
    EquipmentController& shop = *find<EquipmentController>();
    // The click passed the price check with 5000 coins; the accept has to check again, because
    // 4000 no longer cover the rifle.
    KEY::coin = 4000;  // spent meanwhile
    shop.OK();
    EXPECT_EQ(KEY::coin, 4000);
    EXPECT_FALSE(KEY::isRifleUnlock);
    EXPECT_EQ(dialogShown(), "WarningDialog");
}

TEST_F(ShopTest, AnUnlockTurnsThePriceTagIntoTheAmmunitionTagAndTheButtonBuysAmmunition) {
    // Exactly one gun and one pack: 2050 - 2000 - 50 = 0.
    open(2050);
    frame(3);
    EXPECT_TRUE(object("ShotgunPrice")->activeSelf());
    EXPECT_FALSE(object("ShotgunAmmoPrice")->activeSelf());
    click("Shotgun");
    click("btnYes");
    seconds(0.05);  // a physics step
    EXPECT_FALSE(object("ShotgunPrice")->activeSelf());
    EXPECT_TRUE(object("ShotgunAmmoPrice")->activeSelf());
    EXPECT_TRUE(object("RiflePrice")->activeSelf());
    click("Shotgun");
    EXPECT_EQ(KEY::totalAmmoShotGun, 10);
    EXPECT_EQ(KEY::coin, 0);
    EXPECT_EQ(prefs().getInt(KEY::AMMO_SHORTGUN, -1), 10);
    seconds(0.05);
    EXPECT_EQ(textOf("ShotgunOwned"), "10");
    EXPECT_EQ(textOf("Coins"), "0");
}

TEST_F(ShopTest, TheStandingAndTheMissionShowAndTheStartButtonLoadsTheMissionsScene) {
    // The standing is read from the store, so it is written there before load. The mission number
    // and the per-mission counters are set on the record; the load must keep the first and zero
    // the rest.
    prefs().setInt(KEY::LEVEL, 2);
    prefs().setInt(KEY::EXP, 40);
    prefs().setInt(KEY::TOTAL_DEAD, 7);
    KEY::currentMission = 4;
    KEY::enemyKilledInCurrentMission = 12;
    KEY::coinEarnInCurrentMisson = 30;
    KEY::star = 4;
    KEY::hurtCount = 2;
    audio().setPaused(true);  // as a death dialog's leave leaves it
    load(SceneIndex::Shop);
    EXPECT_EQ(KEY::enemyKilledInCurrentMission, 0);
    EXPECT_EQ(KEY::coinEarnInCurrentMisson, 0);
    EXPECT_EQ(KEY::star, 0);
    EXPECT_EQ(KEY::hurtCount, 0);
    EXPECT_FALSE(audio().paused());
    EXPECT_EQ(textOf("Mission"), "MISSION 4");
    EXPECT_EQ(textOf("Level"), "Level: 2");
    EXPECT_EQ(textOf("HP"), "HP: 4");
    EXPECT_EQ(textOf("Speed"), "Speed: 6/10");
    EXPECT_EQ(textOf("EXPText"), "40/200");
    EXPECT_EQ(textOf("Dead"), "DEAD: 7");
    click("btnStart");
    // The start button waits half a second: still in the shop at 0.4 s, in mission 4's scene at
    // 0.55 s.
    seconds(0.4);
    EXPECT_EQ(sceneIndex(), 2);
    seconds(0.15);
    EXPECT_EQ(sceneIndex(), 6);
}

TEST_F(ShopTest, AMissionNumberOutsideOneToFourStartsNothing) {
    KEY::currentMission = 5;
    load(SceneIndex::Shop);
    click("btnStart");
    // A full second is twice the start button's usual wait, so a late load would show. The back
    // button must still work after the refused start.
    seconds(1);
    EXPECT_EQ(sceneIndex(), 2);
    click("btnBack");
    seconds(0.55);
    EXPECT_EQ(sceneIndex(), 0);
}

}  // namespace
}  // namespace menutest

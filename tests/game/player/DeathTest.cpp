/*
 * Follows the survivor from level-ups through death, the reborn offer and game over to the scenes
 * the dialog leads to. The first two deaths in a mission offer a reborn and the third ends it;
 * viewVideo() stands for YES and NO() for leaving. The dialog, the pause menu and a quest dialog
 * can overlap, and all of them bear on the same sound pause, controls and enemy flag, so many
 * tests check that closing one does not undo another's hold. After YES the enemies wait three
 * seconds, which is why loops over several deaths step 3.2 s between them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "game/player/Gun.h"
#include "game/player/PlayerFixture.h"

namespace {

using namespace playertest;

class DeathTest : public PlayerFixture {
protected:
    DeathTest() : PlayerFixture(kMissionHud) {}

public:
    int totalDead() { return engine.prefs().getInt(KEY::TOTAL_DEAD, 0); }
    // The tests find the dialog's parts by child index: 0 the title, 1 NO, 2 YES, 3 the question,
    // 4 and 5 the game-over choices.
    bool childShown(int i) { return dialog().child(static_cast<size_t>(i))->activeSelf(); }
    GameObject& controls() { return *hud.controls; }
};

TEST_F(DeathTest, LevelUpRaisesHealthAndSpeedButNotCurrentHealth) {
    struct Case {
        int from, maxHp, speed;
    };
    // The new level gives maximum health of level + 2 and speed of level + 4, capped at 10. From
    // level 5 the survivor reaches 6, with 8 health and speed 10; from 6 he reaches 7, with 9
    // health and speed still 10.
    for (Case c : {Case{1, 4, 6}, Case{5, 8, 10}, Case{6, 9, 10}, Case{20, 23, 10}}) {
        SCOPED_TRACE(c.from);
        TearDown();
        SetUp();
        KEY::level = c.from;
        KEY::deriveFromLevel();
        build();
        const int hp = KEY::hp;
        // Any non-zero amount will do: it makes the reset to 0 visible.
        KEY::exp = c.from * 100;
        player->levelUp();
        EXPECT_EQ(KEY::level, c.from + 1);
        EXPECT_EQ(KEY::max_hp, c.maxHp);
        EXPECT_EQ(KEY::speed, c.speed);
        EXPECT_EQ(KEY::hp, hp);
        EXPECT_EQ(KEY::exp, 0);
        EXPECT_EQ(engine.prefs().getInt(KEY::LEVEL, 0), c.from + 1);
        EXPECT_EQ(message(), "Level up");
        EXPECT_TRUE(player->levelUpsound->isPlaying());
    }
}

TEST_F(DeathTest, ALevelUpAtTheTopLevelStaysThere) {
    // From here both level + 1 and the health derived from it would pass the 32-bit range, so each
    // must stay at the top instead of wrapping to a negative number.
    KEY::level = INT32_MAX;
    KEY::deriveFromLevel();
    build();
    player->levelUp();
    EXPECT_EQ(KEY::level, INT32_MAX);
    EXPECT_EQ(KEY::max_hp, INT32_MAX);
    EXPECT_EQ(engine.prefs().getInt(KEY::LEVEL, 0), INT32_MAX);
    EXPECT_EQ(KEY::exp, 0);
}

TEST_F(DeathTest, TwoRebornOffersThenGameOverAndEveryDeathCounts) {
    build();
    auto* overSound = dialog().child(4)->getComponent<AudioSource>();
    ASSERT_TRUE(overSound);
    for (int death = 1; death <= 2; ++death) {
        SCOPED_TRACE(death);
        die();
        EXPECT_EQ(totalDead(), death);
        ASSERT_TRUE(dialogOpen());
        EXPECT_TRUE(childShown(2));
        EXPECT_FALSE(childShown(4));
        EXPECT_FALSE(overSound->isPlaying());
        EXPECT_EQ(dialog().child(3)->getComponent<ui::Text>()->text, "Do you want reborn?");
        EXPECT_EQ(dialog().child(2)->child(0)->getComponent<ui::Text>()->text, "YES");
        hud.deadDialog->viewVideo();
        // Lets the reborn's three seconds and the hit flash run out, so the next death starts from
        // normal play.
        seconds(3.2);
    }
    die();
    EXPECT_EQ(totalDead(), 3);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialog().child(0)->getComponent<ui::Text>()->text, "MISSION FAILED!");
    // The offer's parts must be hidden as the game-over ones appear, or a third reborn could still
    // be chosen.
    for (int i : {1, 2, 3}) EXPECT_FALSE(childShown(i)) << i;
    for (int i : {4, 5}) EXPECT_TRUE(childShown(i)) << i;
    // Heard through the dialog's sound pause, as the game-over state shows.
    EXPECT_TRUE(overSound->isPlaying());
    EXPECT_FALSE(overSound->isHeld());
    seconds(1);
    EXPECT_EQ(playerObject->getComponent<SpriteRenderer>()->sprite(), nullptr) << "the survivor vanishes";
}

// The shot's clip shows the standing sprite on its second frame; it must not bring the
// survivor back after the game over cleared him.
TEST_F(DeathTest, TheThirdDeathRightAfterAShotStillLeavesNoSurvivorInSight) {
    // Frames between the shot and the death, so that the death falls at different points of the
    // shot's clip.
    for (int after : {0, 3, 6}) {
        SCOPED_TRACE(after);
        TearDown();
        SetUp();
        build();
        // Stands in for two earlier deaths, making the next one the third without playing them
        // through.
        player->deadCount = 2;
        playerObject->child(0)->getComponent<Gun>()->FireBullet();
        frame(after);
        die();
        ASSERT_TRUE(dialogOpen());
        // Checked on each frame of a full second, because a sprite that came back for one frame
        // would be missed by a single look at the end.
        for (int i = 0; i < 60; ++i) {
            frame();
            ASSERT_EQ(playerObject->getComponent<SpriteRenderer>()->sprite(), nullptr) << "frame " << i;
        }
    }
}

// On a desktop: YES opens highlighted, the keys move the highlight, Return presses it.
TEST_F(DeathTest, TheDialogOpensWithYesRingedAndReturnPressesWhatTheKeysChose) {
    build();
    // The highlight is a child named after its button with "Focus" added; a button without such a
    // child counts as not highlighted.
    auto ringShown = [this](int child) {
        GameObject& b = *dialog().child(static_cast<size_t>(child));
        for (size_t i = 0; i < b.childCount(); ++i)
            if (b.child(i)->name() == b.name() + "Focus") return b.child(i)->activeSelf();
        return false;
    };
    // Press and release fall in separate frames, so each is seen by a frame of its own.
    auto key = [this](KeyCode k) {
        services.input()->keyDown(k);
        frame();
        services.input()->keyUp(k);
        frame();
    };
    die();
    frame(2);
    EXPECT_TRUE(ringShown(2)) << "YES";
    EXPECT_FALSE(ringShown(1)) << "NO";
    key(SDLK_LEFT);
    EXPECT_TRUE(ringShown(1));
    EXPECT_FALSE(ringShown(2));
    key(SDLK_TAB);
    EXPECT_TRUE(ringShown(2)) << "Tab walks on";
    // The highlight goes YES, Left to NO, Tab to YES, and this Tab back to NO, which Return then
    // presses. The extra frame after it gives the scene change time to happen.
    key(SDLK_TAB);
    key(SDLK_RETURN);
    frame();
    EXPECT_EQ(engine.scene().index(), 2) << "NO was highlighted: the shop";
}

TEST_F(DeathTest, TheDialogHoldsTheMissionButSoundsMarkedToIgnoreThePausePlayOn) {
    build();
    engine.time().setTimeScale(1.0f);
    die();
    EXPECT_TRUE(soundPaused());
    EXPECT_FALSE(KEY::isAllEnemyActive);
    EXPECT_FALSE(controls().activeSelf());
    // The dialog holds the mission through the enemy flag, the controls and the sound, and leaves
    // game time running.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(player->deadSound->isPlaying());
    EXPECT_FALSE(player->deadSound->isHeld());
    // A second death message while it is open changes nothing.
    hud.deadDialog->showGameOver();
    EXPECT_TRUE(childShown(2));
}

TEST_F(DeathTest, YesGivesBackControlsCentredAndFullHealthWhileZombiesWaitThreeSeconds) {
    KEY::max_hp = 5;
    build();
    auto* stick = controls().child(0)->getComponent<ui::Joystick>();
    die();
    hud.deadDialog->viewVideo();
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(controls().activeSelf());
    // The controls were hidden by the dialog; they must come back with no leftover push that would
    // walk the survivor off.
    EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
    EXPECT_EQ(KEY::hp, 5);
    EXPECT_FALSE(soundPaused());
    EXPECT_TRUE(player->rebornSound->isPlaying());
    seconds(2.9);
    EXPECT_FALSE(KEY::isAllEnemyActive);
    seconds(0.2);
    EXPECT_TRUE(KEY::isAllEnemyActive);
}

TEST_F(DeathTest, ABlastDuringTheRebornStillHurts) {
    KEY::max_hp = 5;
    build();
    die();
    hud.deadDialog->viewVideo();
    // Also still short of the three seconds the enemies wait, so the blast lands while they are
    // stopped: 5 becomes 4.
    seconds(2.2);  // past the death's own hit flash
    player->hurt(1);
    EXPECT_EQ(KEY::hp, 4);
}

TEST_F(DeathTest, ADeathUnderAnOpenQuestDialogKeepsItsHoldAfterYes) {
    build();
    GameObject& quest = engine.scene().createObject("questDialog");
    // Registers a bare object as an open dialog, which is enough to give the scene a second hold
    // beside the death dialog's.
    ModalDialogs::opened(quest);
    die();
    hud.deadDialog->viewVideo();
    EXPECT_FALSE(controls().activeSelf());
    EXPECT_TRUE(soundPaused());
    // Past the reborn's three seconds, so its end has come and must have left the enemies to the
    // quest dialog.
    seconds(3.5);
    EXPECT_FALSE(KEY::isAllEnemyActive);
    // The quest dialog's close restores everything.
    ModalDialogs::closed(quest);
    // Closing only takes the dialog off the list; this call gives back sound, controls and
    // enemies, and returns true when nothing else is open.
    EXPECT_TRUE(ModalDialogs::restoreIfNoneOpen(engine.scene()));
    EXPECT_TRUE(controls().activeSelf());
    EXPECT_FALSE(soundPaused());
    EXPECT_TRUE(KEY::isAllEnemyActive);
}

// Every way out of the dialog leaves as NO does: time scale 1, sound back, enemies active.
TEST_F(DeathTest, LeavingLoadsTheNextSceneRunningEvenFromTimeScaleZero) {
    struct Case {
        // Deaths to go through before the click: one shows NO, three show the game-over buttons.
        int deaths;
        int button;
        int scene;
    };
    for (Case c : {Case{1, 1, 2}, Case{3, 4, 2}, Case{3, 5, 1}}) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        build();
        for (int i = 0; i < c.deaths; ++i) {
            die();
            if (i + 1 < c.deaths) {
                hud.deadDialog->viewVideo();
                seconds(3.2);
            }
        }
        // Paused a moment before dying: the pause dialog's drop to 0 is still to come.
        const uint64_t ticket = ModalDialogs::timeScaleDropTicket();
        engine.time().setTimeScale(0.0f);
        dialog().child(static_cast<size_t>(c.button))->getComponentInChildren<ui::Button>()->click();
        EXPECT_FALSE(ModalDialogs::timeScaleDropStillWanted(ticket));
        frame();
        EXPECT_EQ(engine.scene().index(), c.scene);
        EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
        EXPECT_FALSE(soundPaused());
        EXPECT_TRUE(KEY::isAllEnemyActive);
        EXPECT_FALSE(ModalDialogs::anyOpen());
    }
}

TEST_F(DeathTest, ANewMissionSceneOffersTwoRebornsAgain) {
    build();
    for (int i = 0; i < 3; ++i) {
        die();
        if (i < 2) {
            hud.deadDialog->viewVideo();
            seconds(3.2);
        }
    }
    hud.deadDialog->NO();
    frame();
    // Loads the mission again within the same engine, so the count of deaths must start over with
    // the new scene's survivor.
    build();
    die();
    EXPECT_TRUE(dialog().child(2)->activeSelf());
    EXPECT_EQ(player->deadCount, 1);
}

}  // namespace

#include <stdexcept>

#include "game/hud/PauseDialogScript.h"

namespace {

using namespace playertest;

// Covers the gap between opening the pause menu and its drop to time scale 0, during which game
// time still runs and a death or a reborn's end can slip in.
class PauseThenDeathTest : public PlayerFixture {
protected:
    PauseThenDeathTest() : PlayerFixture(kMissionHud) {}

    PauseDialogScript& pauseMenu() {
        for (auto& o : engine.scene().objects())
            if (auto* p = o->getComponent<PauseDialogScript>()) return *p;
        // The method returns a reference and has no null to give back, so a scene without the menu
        // ends the test here.
        throw std::logic_error("no pause menu");
    }
};

TEST_F(PauseThenDeathTest, ARebornEndingInThePausesDelayLeavesTheSoundHeldUntilTheResume) {
    build();
    die();
    hud.deadDialog->viewVideo();
    seconds(2.9);
    pauseMenu().showDialog();
    // The enemies' wait ends at 3 s, about 0.1 s after the menu opened. They are let go, but the
    // sound stays with the pause until resume().
    seconds(0.2);  // the reborn's blink ends while game time still runs under the dialog
    EXPECT_TRUE(KEY::isAllEnemyActive);
    EXPECT_TRUE(soundPaused());
    seconds(1);
    EXPECT_TRUE(soundPaused());
    pauseMenu().resume();
    EXPECT_FALSE(soundPaused());
}

TEST_F(PauseThenDeathTest, ADeathInThePausesDelayKeepsItsHoldThroughTheResume) {
    build();
    pauseMenu().showDialog();
    // Five frames are about 0.08 s, inside the 0.3 s delay.
    frame(5);
    die();
    seconds(1);
    // Resuming ends the pause's hold alone; the death dialog keeps sound and enemies stopped until
    // YES.
    pauseMenu().resume();
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(soundPaused());
    EXPECT_FALSE(KEY::isAllEnemyActive);
    hud.deadDialog->viewVideo();
    EXPECT_FALSE(soundPaused());
}

TEST_F(PauseThenDeathTest, LeavingWithinThePausesDelayStillLeavesAtFullSpeed) {
    build();
    PauseDialogScript* pause = nullptr;
    for (auto& o : engine.scene().objects())
        if (auto* p = o->getComponent<PauseDialogScript>()) pause = p;
    ASSERT_NE(pause, nullptr);
    pause->showDialog();
    frame(17);  // the drop to time scale 0 falls due in the next frame, before the load
    die();
    hud.deadDialog->NO();
    for (int i = 0; i < 5; ++i) {
        // Read before stepping, so the loop goes on for one more batch of six frames after it
        // finds the mission scene gone. Five batches are the most it waits.
        const bool beforeLoad = engine.scene().index() == 3;
        frame(6);
        if (!beforeLoad) break;
    }
    ASSERT_EQ(engine.scene().index(), 2);
    // Gives a late drop time to strike in the new scene, where it would leave the time scale at 0.
    seconds(1);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
}

}  // namespace

/*
 * Checks how several open dialogs share one hold on the mission: opening one stops the enemies and
 * hides the controls and pause button, and these come back only once no dialog is left open. The
 * fixture builds a bare scene of named objects; the tests open dialogs through hold, report them
 * closed, then ask for the restore and look at what it gave back. KEY and ModalDialogs keep static
 * state, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace {

using namespace engine;

class ModalDialogsTest : public ::testing::Test {
public:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        ASSERT_EQ(startGameServices(engine, services), "");
        // The pointers are filled when the scene is built by the load below. They belong to that
        // scene and hold only while it and the objects live.
        engine.scenes().add(3, [this](Scene& s) {
            quest = &s.createObject("questDialog");
            death = &s.createObject("DeadDialog");
            controls = &s.createObject("Controls");
            controls->setTag("GameController");
            pauseButton = &s.createObject("btnPause");
        });
        engine.loadSceneNow(3);
        engine.frame(1.0 / 60.0);
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }
    void hold(GameObject& dialog, bool sound = true) {
        ModalDialogs::hold(dialog, {.soundPause = sound, .pauseButton = pauseButton});
    }
    // True only when all four held things are back, so a partial restore counts as none.
    bool restored() {
        return KEY::isAllEnemyActive && controls->activeSelf() && pauseButton->activeSelf() &&
               !services.audio()->paused();
    }

    Engine engine;
    PlatformServices services;
    GameObject* quest = nullptr;
    GameObject* death = nullptr;
    GameObject* controls = nullptr;
    GameObject* pauseButton = nullptr;
};

TEST_F(ModalDialogsTest, OnlyTheLastDialogToCloseRestores) {
    hold(*quest);
    hold(*death);
    hold(*death);  // opening one already open counts once
    EXPECT_TRUE(ModalDialogs::anyOpenBesides(*quest));
    ModalDialogs::closed(*death);
    EXPECT_FALSE(ModalDialogs::anyOpenBesides(*quest));
    EXPECT_FALSE(ModalDialogs::restoreIfNoneOpen(engine.scene()));
    // A refused restore must change nothing: the quest dialog still holds the mission.
    EXPECT_FALSE(KEY::isAllEnemyActive);
    EXPECT_FALSE(controls->activeSelf());
    ModalDialogs::closed(*quest);
    EXPECT_TRUE(ModalDialogs::restoreIfNoneOpen(engine.scene()));
    EXPECT_TRUE(restored());
}

TEST_F(ModalDialogsTest, OpeningHoldsTheMissionAndOnlyDialogsThatPauseTheSoundHoldIt) {
    GameObject& complete = engine.scene().createObject("MissionCompleteDialog");
    hold(complete, false);
    EXPECT_FALSE(KEY::isAllEnemyActive);
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(pauseButton->activeSelf());
    EXPECT_FALSE(services.audio()->paused());
    EXPECT_FALSE(ModalDialogs::soundHeld());
    hold(*quest);
    EXPECT_TRUE(services.audio()->paused());
    EXPECT_TRUE(ModalDialogs::soundHeldBesides(&complete));
    // The mission-complete dialog is open too, but was opened without pausing the sound, so it
    // does not count here.
    EXPECT_FALSE(ModalDialogs::soundHeldBesides(quest)) << "the quest dialog asking about the others";
    ModalDialogs::pauseOpened(*death);
    EXPECT_TRUE(ModalDialogs::soundHeldBesides(quest)) << "the pause dialog holds it too";
}

// The death dialog's close gives back what the player touches; the reborn the rest.
TEST_F(ModalDialogsTest, TheLastCloseGivesBackControlsAndThePauseButtonHiddenByAnother) {
    hold(*quest);
    hold(*death, true);
    ModalDialogs::closed(*quest);
    EXPECT_FALSE(ModalDialogs::giveControlsBackIfNoneOpen(engine.scene()));
    EXPECT_FALSE(pauseButton->activeSelf());
    ModalDialogs::closed(*death);
    EXPECT_TRUE(ModalDialogs::giveControlsBackIfNoneOpen(engine.scene()));
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(pauseButton->activeSelf()) << "hidden by the quest dialog, shown by the death dialog's close";
    // Enemies and sound stay held: this call gives back less than restoreIfNoneOpen does.
    EXPECT_FALSE(KEY::isAllEnemyActive);
    EXPECT_TRUE(services.audio()->paused());
}

TEST_F(ModalDialogsTest, ADialogGoneWithItsSceneHoldsNothing) {
    hold(*quest);
    // Destroyed without closed() being called; the frame lets the removal take effect before the
    // dialogs are asked.
    engine.scene().destroy(*quest);
    engine.frame(1.0 / 60.0);
    EXPECT_FALSE(ModalDialogs::anyOpen());
    EXPECT_TRUE(ModalDialogs::restoreIfNoneOpen(engine.scene()));
    EXPECT_TRUE(restored());
}

TEST_F(ModalDialogsTest, ALeaveWithdrawsAPendingDropToTimeScaleZero) {
    // A ticket stands for a drop to be made later. Leaving makes earlier tickets stale, so a late
    // drop cannot freeze the next scene, while one taken afterwards is good again.
    const uint64_t ticket = ModalDialogs::timeScaleDropTicket();
    EXPECT_TRUE(ModalDialogs::timeScaleDropStillWanted(ticket));
    engine.time().setTimeScale(0.0f);
    ModalDialogs::leaveAtFullSpeed(engine);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(ModalDialogs::timeScaleDropStillWanted(ticket));
    EXPECT_TRUE(ModalDialogs::timeScaleDropStillWanted(ModalDialogs::timeScaleDropTicket()));
}

}  // namespace

// The quest dialog: what it holds while open, and how OK hands the mission back.
#include "MissionFixture.h"

#include <SDL2/SDL.h>

#include <functional>

#include "engine/input/Input.h"
#include "game/hud/DeadDialog.h"
#include "game/player/PlayerController.h"

using namespace missiontest;

namespace {

// Drives the dialog directly through show() and OK() in a yard holding just the player start. With
// no finish zone there, no opening message arrives on its own to disturb the timing.
class QuestDialogTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        build({});
        dialog = scaffold.questDialog;
    }
    void pressEscape() {
        // Press and release each get a frame, so the key is up again and a second call counts as a
        // new press.
        services.input()->keyDown(SDLK_ESCAPE);
        frame();
        services.input()->keyUp(SDLK_ESCAPE);
        frame();
    }
    bool pauseDialogOpen() {
        GameObject* p = nullptr;
        // Searches all objects because find() would miss the dialog while it is hidden; a missing
        // dialog counts as closed.
        for (auto& o : engine.scene().objects())
            if (o->name() == "PauseDialog") p = o.get();
        return p && p->activeSelf();
    }
    // Belongs to the loaded scene. SetUp() fetches it again, which matters to the tests that call
    // SetUp() a second time.
    QuestDialog* dialog = nullptr;
};

TEST_F(QuestDialogTest, ShowingHoldsTheMissionAndTwoMessagesAtOnceShowOnlyTheFirst) {
    EXPECT_FALSE(dialogOpen()) << "hidden when loaded";
    dialog->show("first");
    dialog->show("second");
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(dialogText(), "first");
    EXPECT_TRUE(soundPaused());
    EXPECT_FALSE(KEY::isAllEnemyActive);
    EXPECT_FALSE(controls()->activeSelf());
    // Pausing the game sets the scale to 0; this dialog leaves it at 1.
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "time runs on";
    frame(2);
    GameObject* ring = engine.scene().find("btnOKFocus");
    EXPECT_TRUE(ring && ring->activeSelf()) << "OK opens highlighted on a desktop";
}

TEST_F(QuestDialogTest, OkBringsTheSoundBackAtOnceAndTheControlsASecondLaterCentred) {
    // A finger held on the joystick, pushing right, before and through the dialog; on a
    // handheld, where the joystick shows from the first touch on.
    Input& input = *services.input();
    input.forceHandheld(true);
    frame();
    input.touchDown(1, {175, 555});
    frame();
    input.touchMove(1, {260, 555});
    frame(2);
    auto* stick = controls()->child(0)->getComponent<ui::Joystick>();
    ASSERT_GT(stick->horizontal(), 0.5f);

    dialog->show("hold on");
    frame();
    dialog->OK();
    frame();
    EXPECT_FALSE(soundPaused()) << "the sound is back at once";
    EXPECT_TRUE(dialogOpen()) << "the dialog stays for the closing second";
    dialog->show("ignored while closing");
    EXPECT_EQ(dialogText(), "hold on");
    // With the frame after OK() this makes 49 frames, still inside the closing second; the 18 that
    // follow take it past the end.
    seconds(0.8);
    EXPECT_FALSE(controls()->activeSelf());
    EXPECT_FALSE(KEY::isAllEnemyActive);
    seconds(0.3);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(controls()->activeSelf());
    EXPECT_TRUE(KEY::isAllEnemyActive);
    EXPECT_EQ(stick->horizontal(), 0.0f) << "centred";
    const Vec2 before = player().position();
    // The same finger, never lifted, moves a little further right. A touch begun before the dialog
    // must not take hold of the joystick again.
    input.touchMove(1, {270, 555});
    seconds(0.5);
    EXPECT_NEAR(player().position().x, before.x, 0.01f) << "the held finger does not walk the survivor";
}

// Counted from the first OK: the second comes at 0.5 s, the first closes the dialog at 1 s, and
// "two" is shown at 1.1 s. The second OK's close would fall due at 1.5 s, so finding the dialog
// open at 1.7 s proves it was cancelled.
TEST_F(QuestDialogTest, TwoOksCloseOnceAndAShowInBetweenCancelsTheCloseStillPending) {
    dialog->show("one");
    dialog->OK();
    seconds(0.5);
    dialog->OK();
    seconds(0.6);
    ASSERT_FALSE(dialogOpen()) << "closed by the first OK";
    dialog->show("two");
    seconds(0.6);
    EXPECT_TRUE(dialogOpen()) << "the second OK's close does not take the new message away";
    EXPECT_EQ(dialogText(), "two");
    EXPECT_FALSE(KEY::isAllEnemyActive);
}

TEST_F(QuestDialogTest, TheHudsPauseButtonHidesWhileOpenAndEscapePausesAgainAfterOk) {
    // Fetched while the button is visible and then kept, since find() would not return it once
    // hidden.
    GameObject* pause = engine.scene().find("btnPause");
    ASSERT_TRUE(pause) << "the mission HUD's own pause button";
    dialog->show("paused?");
    EXPECT_FALSE(pause->activeSelf());
    pressEscape();
    EXPECT_FALSE(pauseDialogOpen()) << "no pausing under the dialog";
    pressOK();
    EXPECT_TRUE(pause->activeSelf());
    pressEscape();
    EXPECT_TRUE(pauseDialogOpen());
}

TEST_F(QuestDialogTest, APauseButtonHiddenWhenTheDialogLoadsIsNeverTouched) {
    engine.scenes().add(4, [this](Scene& s) {
        // The scaffold is replaced so that the helpers look at scene 4. The `dialog` member still
        // points into the earlier scene, so this test goes through scaffold.questDialog instead.
        scaffold = MissionScaffold::build(s);
        // Hidden during the scene's construction, so the quest dialog first finds the button
        // already off and must leave it off after closing.
        s.find("btnPause")->setActive(false);
    });
    engine.loadSceneNow(4);
    frame();
    GameObject* pause = nullptr;
    for (auto& o : engine.scene().objects())
        if (o->name() == "btnPause") pause = o.get();
    ASSERT_TRUE(pause);
    scaffold.questDialog->show("no pause here");
    pressOK();
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(KEY::isAllEnemyActive);
    EXPECT_FALSE(pause->activeSelf());
}

// The real death dialog with the real quest dialog, in either order: whichever closes last
// gives back the controls, the pause button and Escape.
TEST_F(QuestDialogTest, ADeathAndAQuestDialogTogetherGiveEverythingBackWhenBothAreClosed) {
    for (bool deathFirst : {false, true}) {
        SCOPED_TRACE(deathFirst ? "a quest dialog over the death dialog" : "a death under the quest dialog");
        // The second pass needs fresh KEY and ModalDialogs state and a new scene, so the fixture
        // is restarted by hand. Pointers into the scene are fetched after this, not before the
        // loop.
        TearDown();
        SetUp();
        auto* survivor = player().getComponent<PlayerController>();
        auto* death = survivor->deadDialog->getComponent<DeadDialog>();
        GameObject* pause = engine.scene().find("btnPause");
        ASSERT_TRUE(pause);
        auto die = [&] {
            // Clears the hurt flag, then deals damage equal to all remaining health, so a single
            // call kills.
            survivor->isHurt = false;
            survivor->hurt(KEY::hp);
            frame();
        };
        if (deathFirst) die();
        dialog->show("seventy kills");
        if (!deathFirst) die();
        ASSERT_TRUE(death->gameObject().activeSelf());
        // In both orders the quest dialog closes first here, leaving the death dialog as the last
        // to hold the sound and controls.
        pressOK();
        EXPECT_TRUE(soundPaused()) << "the death dialog still holds the sound";
        EXPECT_FALSE(controls()->activeSelf());
        death->viewVideo();
        frame();
        EXPECT_TRUE(controls()->activeSelf());
        EXPECT_TRUE(pause->activeSelf()) << "the pause button is back with the controls";
        EXPECT_FALSE(soundPaused());
        // The enemies are let go some time after the rebirth, so this waits 192 frames before
        // looking.
        seconds(3.2);
        EXPECT_TRUE(KEY::isAllEnemyActive) << "the reborn let the enemies go";
        pressEscape();
        EXPECT_TRUE(pauseDialogOpen()) << "Escape pauses again";
    }
}

// The joystick is hidden under the dialog; the keys and the gamepad's stick must not walk
// the survivor either (to the key, the flashlight or the way out while the mission waits).
TEST_F(QuestDialogTest, NeitherKeysNorStickMoveTheSurvivorWhileItIsOpen) {
    struct Case {
        const char* name;
        // Called with true to push right and false to let go, so both kinds of input run through
        // the same steps.
        std::function<void(Input&, bool)> push;
    };
    const Case cases[] = {
        {"keys", [](Input& in, bool on) { on ? in.keyDown(SDLK_d) : in.keyUp(SDLK_d); }},
        {"stick", [](Input& in, bool on) { in.gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, on ? 1.0f : 0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Input& input = *services.input();
        dialog->show("wait");
        const Vec2 before = player().position();
        // Pushed after the dialog opens and held through its closing, so the walk that follows
        // needs no new press.
        c.push(input, true);
        seconds(1);
        EXPECT_NEAR(Vec2::distance(player().position(), before), 0.0f, 0.01f);
        pressOK();
        seconds(0.5);
        EXPECT_GT(player().position().x, before.x + 1.0f) << "free to walk once the dialog is gone";
        // The input service outlives the pass, so a key left down would still push in the next
        // one.
        c.push(input, false);
    }
}

}  // namespace

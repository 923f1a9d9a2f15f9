#include "game/menus/MenuFixture.h"

#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MusicBGList.h"
#include "game/hud/NotificationScript.h"
#include "game/hud/PauseDialogScript.h"
#include "game/scenes/MenuScenes.h"

namespace menutest {
namespace {

// A mission stand-in: a HUD with the pause menu and the notification line, and a music list.
class PauseDialogTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The builder runs when scene 3 is loaded, not here, so the pointers it sets through the
        // captured this are null until open().
        standIns(3, [this](Scene& s) {
            GameObject& music = s.createObject("BGMusic");
            auto& list = music.addComponent<MusicBGList>();
            list.myMusic = music.addComponent<AudioSource>();
            // Each clip lasts 30 seconds, longer than any test here steps, so the end of a song
            // plays no part.
            list.songList = {shortClip("a", 30), shortClip("b", 30)};
            GameObject& hud = s.createObject("HUD");
            hud.addComponent<ui::Canvas>();
            group = &hud.addComponent<ui::CanvasGroup>();
            GameObject& note = s.createObject("Notification", &hud);
            note.setTag("notification");
            note.addComponent<ui::RectTransform>();
            noteText = &note.addComponent<ui::Text>();
            note.addComponent<Animator>();
            notification = &note.addComponent<NotificationScript>();
            // The pause menu gets the same CanvasGroup the tests read, which is how they see the
            // HUD behind being blocked.
            addPauseMenu(s, hud, *group);
        });
    }
    void open() {
        load(3);
        // find() also looks at inactive objects, so it does not matter that the dialog starts
        // closed.
        pause = find<PauseDialogScript>();
    }
    bool shown(const char* dialog) { return object(dialog)->activeSelf(); }
    float timeScale() { return engine.time().timeScale(); }

    // These point into the loaded scene, which owns the objects; do not use them after loading
    // another one.
    PauseDialogScript* pause = nullptr;
    ui::CanvasGroup* group = nullptr;
    ui::Text* noteText = nullptr;
    NotificationScript* notification = nullptr;
};

TEST_F(PauseDialogTest, PausingStopsTheGameAfterAFewTenthsAndResumingStartsItAgain) {
    open();
    EXPECT_FALSE(shown("PauseDialog"));
    click("btnPause");
    EXPECT_TRUE(shown("PauseDialog"));
    EXPECT_TRUE(audio().paused());
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    // 0.25 s is 15 frames and the 0.1 s below adds 6, so the stop must fall after frame 15 and by
    // frame 21.
    seconds(0.25);
    EXPECT_EQ(timeScale(), 1.0f);
    seconds(0.1);
    EXPECT_EQ(timeScale(), 0.0f);
    // A second press does nothing: the button behind takes no input, and the operation
    // itself ignores a dialog already open.
    pause->showDialog();
    // seconds() counts frames, not game time, so it moves on even with the time scale at 0.
    seconds(0.5);
    EXPECT_EQ(timeScale(), 0.0f);
    click("btnResume");
    EXPECT_FALSE(shown("PauseDialog"));
    EXPECT_FALSE(audio().paused());
    EXPECT_TRUE(group->interactable);
    // No frame is stepped since the click, so resuming has to restore the time scale at once.
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PauseDialogTest, AResumeWithinTheFirstTenthsLeavesTheGameRunning) {
    open();
    click("btnPause");
    seconds(0.1);
    click("btnResume");
    // A second is well past the moment the pause would have stopped time, so a stop still pending
    // would show as 0.
    seconds(1);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PauseDialogTest, TheNotificationStaysFrozenOnScreenWhilePaused) {
    open();
    notification->showMessage("Level up");
    // The message's time must count game time. About 9.3 s pass before the stop takes hold, the 5
    // paused seconds add nothing, and 1.2 s after the resume bring it to about 10.5, when the line
    // is gone.
    seconds(9);
    click("btnPause");
    seconds(5);
    EXPECT_TRUE(noteText->enabled());
    EXPECT_EQ(noteText->text, "Level up");
    click("btnResume");
    seconds(1.2);
    EXPECT_FALSE(noteText->enabled());
}

TEST_F(PauseDialogTest, TheSettingsSwitchesReadTheStoreAndAreSharedWithTheMainMenu) {
    // No "BACKGROUND_MUSIC" stored: off, and the first press switches the music on.
    open();
    click("btnPause");
    click("btnSettings");
    EXPECT_TRUE(shown("SettingDialog"));
    EXPECT_FALSE(shown("PauseDialog"));
    EXPECT_EQ(textOf("btnBG_Music"), "OFF");
    EXPECT_EQ(textOf("btnShootEffect"), "OFF");
    EXPECT_FALSE(MusicBGList::instance->myMusic->isPlaying());
    click("btnBG_Music");
    // The fallback of -1 tells a key never written from a stored 0.
    EXPECT_EQ(prefs().getInt(KEY::BACKGROUND_MUSIC, -1), 1);
    EXPECT_EQ(textOf("btnBG_Music"), "ON");
    EXPECT_TRUE(MusicBGList::instance->myMusic->isPlaying());
    click("btnShootEffect");
    EXPECT_TRUE(KEY::isShootEffect);
    click("btnClose");
    EXPECT_TRUE(shown("PauseDialog"));

    // The main menu's dialog shows the same values.
    gameScenes();
    load(SceneIndex::MainMenu);
    click("btnSetting");
    EXPECT_EQ(textOf("btnBG_Music"), "ON");
    EXPECT_EQ(textOf("btnShootEffect"), "ON");
}

TEST_F(PauseDialogTest, ALeaveConfirmedLoadsMissionSelectionAFifthOfASecondLaterAtFullSpeed) {
    open();
    click("btnPause");
    // Half a second lets time stop first, so the 1.0 read after btnYes is a real change.
    seconds(0.5);
    click("btnExit");
    EXPECT_TRUE(shown("ConfirmDialog"));
    EXPECT_FALSE(shown("PauseDialog"));
    click("btnNo");
    EXPECT_TRUE(shown("PauseDialog"));
    click("btnExit");
    click("btnYes");
    EXPECT_EQ(timeScale(), 1.0f);
    // 9 frames here and 6 below: the scene must change after 0.15 s and by 0.25 s.
    seconds(0.15);
    EXPECT_EQ(sceneIndex(), 3);
    seconds(0.1);
    EXPECT_EQ(sceneIndex(), 1);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PauseDialogTest, EscapeOrStartPausesAndTheKeysWorkTheDialogs) {
    open();
    press(SDLK_ESCAPE);
    EXPECT_TRUE(shown("PauseDialog"));
    // Escape in the pause dialog resumes.
    press(SDLK_ESCAPE);
    EXPECT_FALSE(shown("PauseDialog"));
    pressButton(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(shown("PauseDialog"));
    // The d-pad moves down to the settings; A opens them; B goes back to the pause dialog.
    pressButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pressButton(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(shown("SettingDialog"));
    pressButton(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(shown("PauseDialog"));
    // The visit to the settings must not cancel the stop begun by Start; these 18 frames and the
    // ones the button presses stepped go past its delay.
    seconds(0.3);
    EXPECT_EQ(timeScale(), 0.0f);
}

}  // namespace
}  // namespace menutest

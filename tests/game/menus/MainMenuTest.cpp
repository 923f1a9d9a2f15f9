/*
 * Drives the game's own main menu through its buttons and keys and checks the settings switches,
 * the music, the delayed scene changes and the question before quitting. Two things outlast a
 * scene load: the preference store, which holds the settings, and the music list reached through
 * MusicBGList::instance. A test that needs certain settings therefore stores them before it loads
 * the menu. After that it clicks by object name and steps frames wherever an effect takes time.
 */
#include "game/menus/MenuFixture.h"

#include "game/audio/MusicBGList.h"
#include "game/menus/MainMenuScript.h"

namespace menutest {
namespace {

class MainMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        gameScenes();
    }
    // Use it only after a scene with a music list has been loaded, since that is what sets the
    // instance.
    MusicBGList& music() { return *MusicBGList::instance; }
};

TEST_F(MainMenuTest, TheFirstRunSwitchesBothSettingsOnAndStartsTheMusic) {
    load(SceneIndex::MainMenu);
    // The store starts empty and the fallback is -1, so a 1 here can only have been written by the
    // menu.
    EXPECT_EQ(prefs().getInt(KEY::BACKGROUND_MUSIC, -1), 1);
    EXPECT_EQ(prefs().getInt(KEY::SHOOT_EFFECT, -1), 1);
    // Read after the defaults were written, so the record agrees with the store.
    EXPECT_TRUE(KEY::isShootEffect);
    EXPECT_FALSE(object("SettingDialog")->activeSelf());
    click("btnSetting");
    frame();
    EXPECT_FALSE(object("GameMenu")->activeSelf());
    EXPECT_TRUE(object("SettingDialog")->activeSelf());
    EXPECT_EQ(textOf("btnBG_Music"), "ON");
    EXPECT_EQ(textOf("btnShootEffect"), "ON");
    EXPECT_TRUE(music().isOn());
    EXPECT_TRUE(music().myMusic->isPlaying());
    EXPECT_FLOAT_EQ(music().myMusic->volume(), 0.5f);
    click("btnClose");
    frame();
    EXPECT_TRUE(object("GameMenu")->activeSelf());
    EXPECT_FALSE(object("SettingDialog")->activeSelf());
}

TEST_F(MainMenuTest, AStoredSettingIsKeptAndOnlyOneMeansOn) {
    struct Case {
        int stored;
        const char* caption;
    };
    // 2 stands for any other number: it reads as OFF and, like 0, turns to 1 at the first press,
    // while 1 turns to 0.
    for (const Case c : {Case{0, "OFF"}, Case{1, "ON"}, Case{2, "OFF"}}) {
        SCOPED_TRACE(c.stored);
        // The last case's menu saves its record when it is left; leave it before storing.
        load(SceneIndex::GameEnd);
        // The menu takes the stored values when it loads, so they have to be in place before the
        // load below.
        prefs().setInt(KEY::BACKGROUND_MUSIC, c.stored);
        prefs().setInt(KEY::SHOOT_EFFECT, c.stored);
        load(SceneIndex::MainMenu);
        EXPECT_EQ(prefs().getInt(KEY::BACKGROUND_MUSIC, -1), c.stored);
        EXPECT_EQ(prefs().getInt(KEY::SHOOT_EFFECT, -1), c.stored);
        click("btnSetting");
        EXPECT_EQ(textOf("btnBG_Music"), c.caption);
        EXPECT_EQ(textOf("btnShootEffect"), c.caption);
        // One press writes the other state, read from the store, not from the caption.
        click("btnBG_Music");
        click("btnShootEffect");
        // Follows the rule that only 1 is on, so a stored 2 becomes 1 rather than 0.
        const int flipped = c.stored == 1 ? 0 : 1;
        EXPECT_EQ(prefs().getInt(KEY::BACKGROUND_MUSIC, -1), flipped);
        EXPECT_EQ(prefs().getInt(KEY::SHOOT_EFFECT, -1), flipped);
        EXPECT_EQ(KEY::isShootEffect, flipped == 1);
        EXPECT_EQ(textOf("btnBG_Music"), flipped == 1 ? "ON" : "OFF");
        EXPECT_EQ(music().isOn(), flipped == 1);
    }
}

TEST_F(MainMenuTest, TheMusicSwitchedOffAndOnStartsItsSongAgain) {
    load(SceneIndex::MainMenu);
    seconds(2);
    AudioSource& source = *music().myMusic;
    const AudioClipPtr song = source.clip();
    // Far enough into the song that the position under 0.1 at the end can only mean a restart, not
    // a resume.
    ASSERT_GT(source.positionSeconds(), 1.5);
    click("btnSetting");
    click("btnBG_Music");
    EXPECT_FALSE(source.isPlaying());
    // A source that has stopped could be taken for a song that has ended; half a second gives the
    // list time to make that mistake.
    seconds(0.5);
    EXPECT_FALSE(source.isPlaying()) << "no next song while switched off";
    click("btnBG_Music");
    frame();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), song);
    EXPECT_LT(source.positionSeconds(), 0.1);
}

TEST_F(MainMenuTest, PlayAndCreditsLeaveHalfASecondAfterTheClick) {
    // Both waits bracket the half second: 24 frames after the click the menu is still there, and 9
    // more, 0.55 s in all, have brought the target scene.
    for (auto [button, target] : {std::pair{"btnPlay", 1}, std::pair{"btnCredit", 7}}) {
        SCOPED_TRACE(button);
        load(SceneIndex::MainMenu);
        click(button);
        seconds(0.4);
        EXPECT_EQ(sceneIndex(), 0);
        seconds(0.15);
        EXPECT_EQ(sceneIndex(), target);
    }
}

TEST_F(MainMenuTest, ReturningToTheMainMenuKeepsTheMusicPlayingWithoutARestart) {
    load(SceneIndex::MainMenu);
    seconds(1);
    // Kept to compare identity: the list has to be the same object after two loads, not an equal
    // one.
    MusicBGList* first = MusicBGList::instance.get();
    const AudioClipPtr song = first->myMusic->clip();
    click("btnCredit");
    seconds(0.6);
    ASSERT_EQ(sceneIndex(), 7);
    click("btnBack");
    seconds(1.1);
    ASSERT_EQ(sceneIndex(), 0);
    frame();
    EXPECT_EQ(MusicBGList::instance.get(), first);
    EXPECT_EQ(first->myMusic->clip(), song);
    // The steps add up to about 2.7 s (1, 0.6 and 1.1, and a few single frames), so a restart at
    // either load would leave the position below 2.5.
    EXPECT_GT(first->myMusic->positionSeconds(), 2.5) << "played on through both loads";
    int lists = 0;
    // Each comparison adds 1 for an object that carries a list, whatever the object is called.
    for (auto& o : engine.scene().objects()) lists += o->getComponent<MusicBGList>() != nullptr;
    EXPECT_EQ(lists, 1) << "the copy made by the second load destroyed itself";
}

// On a desktop QUIT asks first and Escape asks the same; STAY keeps the run. A handheld
// (here after a touch) hides QUIT and Escape asks nothing.
TEST_F(MainMenuTest, OnADesktopQuitAndEscapeAskBeforeTheRunEnds) {
    load(SceneIndex::MainMenu);
    ASSERT_TRUE(object("btnQuit")->activeSelf());
    click("btnQuit");
    frame();
    EXPECT_TRUE(object("QuitDialog")->activeSelf());
    EXPECT_FALSE(engine.quitRequested());
    click("btnQuitNo");
    frame();
    EXPECT_FALSE(object("QuitDialog")->activeSelf());
    EXPECT_TRUE(object("GameMenu")->activeSelf());
    seconds(0.2);
    press(SDLK_ESCAPE);
    EXPECT_TRUE(object("QuitDialog")->activeSelf()) << "Escape on the main menu asks to quit";
    press(SDLK_ESCAPE);
    EXPECT_FALSE(object("QuitDialog")->activeSelf()) << "and Escape again stays";
    seconds(0.2);
    press(SDLK_ESCAPE);
    click("btnQuitYes");
    // Quitting is only a request noted on the engine, so the test can read it and run on.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuTest, AHandheldHasNoQuit) {
    load(SceneIndex::MainMenu);
    // The touch comes after the menu has loaded, so QUIT has to disappear from a menu already on
    // screen.
    input().touchDown(1, {5, 5});
    frame();
    input().touchUp(1, {5, 5});
    frame(2);
    EXPECT_FALSE(object("btnQuit")->activeSelf());
    press(SDLK_ESCAPE);
    EXPECT_FALSE(object("QuitDialog")->activeSelf());
}

}  // namespace
}  // namespace menutest

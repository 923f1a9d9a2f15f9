#include "game/menus/MenuFixture.h"

#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentTable.h"
#include "game/missions/MissionComplete.h"
#include "game/missions/MissionCompleteDialog.h"
#include "game/state/ModalDialogs.h"

namespace menutest {
namespace {

class MissionCompleteTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        gameScenes();
    }
    // Looks the object up on each call, since a load replaces the scene and a kept reference would
    // go stale.
    AudioSource& fanfare() { return *object("Fanfare")->getComponent<AudioSource>(); }
    SpritePtr stars(int n) { return content::Library::shared().sprite("ui_stars_" + std::to_string(n)); }
};

TEST_F(MissionCompleteTest, TheFiguresShowAtOnceAndTheFanfareFollowsSevenTenthsLater) {
    KEY::enemyKilledInCurrentMission = 71;
    KEY::coinEarnInCurrentMisson = 23;
    KEY::star = 4;
    // A completion under a dialog leaves the sound pause held: the fanfare must be heard.
    audio().setPaused(true);
    load(SceneIndex::MissionResults);
    EXPECT_FALSE(audio().paused());
    EXPECT_EQ(textOf("Kills"), "71");
    EXPECT_EQ(textOf("PanelTitle"), "MISSION " + std::to_string(KEY::currentMission)) << "the panel's title band";
    EXPECT_EQ(textOf("Coins"), "23");
    EXPECT_EQ(object("Stars")->getComponent<ui::Image>()->sprite, stars(4));
    // Looks at 0.6 s and 0.75 s, either side of the 0.7 s delay.
    seconds(0.6);
    EXPECT_FALSE(fanfare().isPlaying());
    seconds(0.15);
    EXPECT_TRUE(fanfare().isPlaying());
}

TEST_F(MissionCompleteTest, AStarCountWithoutAPictureLeavesThePictureAsItIs) {
    // One value above and one below the range with pictures; the scene's initial zero-star picture
    // must stay, with no lookup outside the range.
    for (int star : {6, -1}) {
        KEY::star = star;
        load(SceneIndex::MissionResults);
        EXPECT_EQ(object("Stars")->getComponent<ui::Image>()->sprite, stars(0)) << star;
    }
}

TEST_F(MissionCompleteTest, OKLeadsToMissionSelectionAndAfterTheFourthToTheGameEnd) {
    // Pairs of mission and the scene its OK leads to: missions 1 to 3 go to scene 1, the fourth to
    // scene 10.
    for (auto [mission, next] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 10}}) {
        SCOPED_TRACE(mission);
        KEY::currentMission = mission;
        // Cleared first so that the check after the click proves OK switched the enemies back on.
        KEY::isAllEnemyActive = false;
        load(SceneIndex::MissionResults);
        click("btnOK");
        EXPECT_TRUE(KEY::isAllEnemyActive);
        EXPECT_TRUE(object("Click")->getComponent<AudioSource>()->isPlaying());
        // The half-second wait again: at 0.4 s the results (scene 8) are still up, at 0.55 s the
        // next scene is.
        seconds(0.4);
        EXPECT_EQ(sceneIndex(), 8);
        seconds(0.15);
        EXPECT_EQ(sceneIndex(), next);
    }
}

// The in-mission dialog: kills on child 0 of child 1, coins on child 0 of child 2.
class MissionCompleteDialogTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        standIns(3, [this](Scene& s) {
            GameObject& canvas = s.createObject("HUD");
            canvas.addComponent<ui::Canvas>();
            GameObject& controls = s.createObject("Controls", &canvas);
            controls.setTag("GameController");
            GameObject& fade = s.createObject("Fade", &canvas);
            fade.setTag("fade_animation");
            fadeAnimator = &fade.addComponent<Animator>();
            GameObject& root = s.createObject("Dialog", &canvas);
            // The dialog finds its labels by child position, so the order of creation matters: the
            // title takes index 0, which puts the kills holder at 1 and the coins holder at 2.
            s.createObject("Title", &root);
            for (const char* holder : {"KillsHolder", "CoinsHolder"}) {
                GameObject& h = s.createObject(holder, &root);
                GameObject& label = s.createObject(std::string(holder) + "Label", &h);
                label.addComponent<ui::RectTransform>();
                label.addComponent<ui::Text>();
            }
            // Added once the children exist, and with its sound set before the scene runs.
            dialog = &root.addComponent<MissionCompleteDialog>();
            dialog->audio = root.addComponent<AudioSource>(shortClip("win", 1));
        });
        load(3);
    }
    MissionCompleteDialog* dialog = nullptr;
    Animator* fadeAnimator = nullptr;
};

TEST_F(MissionCompleteDialogTest, ShowFreezesTheMissionOnceAndOKLeavesAtFullSpeed) {
    // The builder leaves the dialog active, so it must have hidden itself while the scene loaded.
    EXPECT_FALSE(dialog->gameObject().activeSelf());
    KEY::enemyKilledInCurrentMission = 5;
    KEY::coinEarnInCurrentMisson = 9;
    dialog->show();
    EXPECT_TRUE(dialog->gameObject().activeSelf());
    EXPECT_FALSE(KEY::isAllEnemyActive);
    EXPECT_FALSE(object("Controls")->activeSelf());
    EXPECT_TRUE(fadeAnimator->isTriggerSet("ShowMenu"));
    EXPECT_TRUE(ModalDialogs::anyOpen()) << "a modal dialog like the others: no key walks the survivor";
    EXPECT_FALSE(audio().paused()) << "this one leaves the sound playing";
    EXPECT_EQ(textOf("KillsHolder"), "5");
    EXPECT_EQ(textOf("CoinsHolder"), "9");
    // A second show while open changes nothing.
    KEY::enemyKilledInCurrentMission = 6;
    // The kill count was raised from 5 to 6 first, so a show that refilled the labels while open
    // would be caught.
    dialog->show();
    EXPECT_EQ(textOf("KillsHolder"), "5");

    // show does not pause the sound, so both states are forced here to give OK something to
    // restore.
    audio().setPaused(true);
    engine.time().setTimeScale(0.0f);
    dialog->OK();
    // A single frame is enough even though time stood still: this OK has no timed wait, unlike the
    // results scene's.
    frame();
    EXPECT_EQ(sceneIndex(), 1);
    EXPECT_TRUE(KEY::isAllEnemyActive);
    EXPECT_FALSE(audio().paused());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(ModalDialogs::anyOpen());
}

}  // namespace
}  // namespace menutest

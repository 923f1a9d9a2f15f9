// The quest dialog: what it holds while open, and how OK hands the mission back.
#include "MissionFixture.h"

#include "engine/input/Input.h"

using namespace missiontest;

namespace {

class QuestDialogTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        build({});
        dialog = scaffold.questDialog;
    }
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
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "time runs on";
}

TEST_F(QuestDialogTest, OkBringsTheSoundBackAtOnceAndTheControlsASecondLaterCentred) {
    // A finger held on the joystick, pushing right, before and through the dialog.
    Input& input = *services.input();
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
    seconds(0.8);
    EXPECT_FALSE(controls()->activeSelf());
    EXPECT_FALSE(KEY::isAllEnemyActive);
    seconds(0.3);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(controls()->activeSelf());
    EXPECT_TRUE(KEY::isAllEnemyActive);
    EXPECT_EQ(stick->horizontal(), 0.0f) << "centred";
    const Vec2 before = player().position();
    input.touchMove(1, {270, 555});
    seconds(0.5);
    EXPECT_NEAR(player().position().x, before.x, 0.01f) << "the held finger does not walk the survivor";
}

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

TEST_F(QuestDialogTest, ThePauseButtonHidesWhileOpenWhenTheSceneHasOne) {
    // Built again with a pause button in the scene before the dialog loads.
    engine.scenes().add(4, [this](Scene& s) {
        s.createObject("btnPause");
        scaffold = MissionScaffold::build(s);
    });
    engine.loadSceneNow(4);
    frame();
    GameObject* pause = engine.scene().find("btnPause");
    ASSERT_TRUE(pause);
    scaffold.questDialog->show("paused?");
    EXPECT_FALSE(pause->activeSelf());
    scaffold.questDialog->OK();
    seconds(1.1);
    EXPECT_TRUE(pause->activeSelf());
}

}  // namespace

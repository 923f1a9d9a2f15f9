/*
 * Drives the mission HUD and reads back what the player would see: the notification line, the
 * respawn countdown, the bars and counters, the gun button and the frame time label. A test builds
 * the scene first, then calls a HUD component or writes to the static KEY record, lets time run
 * and compares the labels. The waits are chosen to fall just before or just after a change, so
 * their sums matter more than the single values.
 */
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/CountDownScript.h"
#include "game/hud/FPSDisplay.h"
#include "game/player/PlayerFixture.h"

namespace {

using namespace playertest;

class HudTest : public PlayerFixture {
protected:
    HudTest() : PlayerFixture(kMissionHud) {}

public:
    ui::Slider& slider(const char* name) { return *engine.scene().find(name)->getComponent<ui::Slider>(); }
    // The child is picked by its position in the panel, so the order of the panel's children
    // matters: the coin number is child 1, the bomb and kill numbers child 0.
    std::string label(const char* panel, int child) {
        return engine.scene().find(panel)->child(static_cast<size_t>(child))->getComponent<ui::Text>()->text;
    }
    std::string countDown() {
        auto* t = engine.scene().findWithTag("count_down")->getComponent<ui::Text>();
        // A disabled label may still hold its last number, so it reads as empty, just as it looks
        // on screen.
        return t->enabled() ? t->text : "";
    }
};

// The second message comes at 0.5 s and should go at 10.5 s. It is checked at 10.3 s, when the
// first one's ten seconds have already run out, and again at 10.6 s.
TEST_F(HudTest, ANewMessageReplacesTheOldAndGetsTenSecondsOfItsOwn) {
    build();
    EXPECT_EQ(message(), "");
    hud.notification->showMessage("+1 grenade");
    seconds(0.5);
    hud.notification->showMessage("Restore full HP");
    EXPECT_EQ(message(), "Restore full HP");
    seconds(9.8);  // 10.3 s after the first: its hide must not come
    EXPECT_EQ(message(), "Restore full HP");
    seconds(0.3);
    EXPECT_EQ(message(), "");
}

// The ten seconds run on scaled time: 9 s pass, the 30 s at scale zero add nothing, and 1.1 s more
// brings the total to 10.1 s.
TEST_F(HudTest, AMessageStaysThroughTimeScaleZero) {
    build();
    hud.notification->showMessage("Level up");
    seconds(9);
    engine.time().setTimeScale(0.0f);
    seconds(30);
    EXPECT_EQ(message(), "Level up");
    engine.time().setTimeScale(1.0f);
    seconds(1.1);
    EXPECT_EQ(message(), "");
}

// The second count starts 1.05 s into the first, which would have ended at 3 s. The check for 1
// comes 3.1 s after the first began but only 2.05 s into the second, so a leftover end of the
// first would show up here.
TEST_F(HudTest, TheCountdownShowsThreeTwoOneAndASecondRebornStartsAgainFromThree) {
    build();
    EXPECT_EQ(countDown(), "");
    hud.countDown->countDown(3);
    // No frame has run since the call, so the first number must appear at once.
    EXPECT_EQ(countDown(), "3");
    seconds(1.05);
    EXPECT_EQ(countDown(), "2");
    hud.countDown->countDown(3);
    EXPECT_EQ(countDown(), "3");
    seconds(2.05);
    EXPECT_EQ(countDown(), "1") << "the first count's end does not hide the second";
    seconds(1);
    EXPECT_EQ(countDown(), "");
}

TEST_F(HudTest, EachNumberOfTheCountdownTicks) {
    build();
    auto* tick = engine.scene().findWithTag("count_down")->getComponent<AudioSource>();
    ASSERT_TRUE(tick);
    frame(5);
    EXPECT_FALSE(tick->isPlaying()) << "silent until a count";
    hud.countDown->countDown(3);
    for (const char* number : {"3", "2", "1"}) {
        frame();
        EXPECT_EQ(countDown(), number);
        EXPECT_TRUE(tick->isPlaying()) << number;
        // Stopped by hand so that any later sound can only be a new tick.
        tick->stop();
        frame(30);
        EXPECT_FALSE(tick->isPlaying()) << "once a number, not once a frame";
        seconds(0.5);
    }
    seconds(0.5);
    EXPECT_FALSE(tick->isPlaying()) << "nothing when the label goes";
}

// The record is written directly, with no call to the HUD, so the readouts have to pick up the
// changes by themselves.
TEST_F(HudTest, TheReadoutsFollowTheRecordWithinAPhysicsStep) {
    KEY::max_hp = 4;
    build();
    frame(2);
    EXPECT_FLOAT_EQ(slider("ExpBar").maxValue(), 100.0f);
    EXPECT_FLOAT_EQ(slider("HealthBar").normalizedValue(), 1.0f);
    EXPECT_EQ(label("BombPanel", 0), "0");
    EXPECT_EQ(label("CoinPanel", 1), "0");
    EXPECT_EQ(label("KillPanel", 0), "0");
    // Fills level 1, whose bar ends at 100, before the level is raised. The 30 set afterwards is
    // then shown against level 2's 200.
    KEY::exp = 100;
    player->levelUp();
    KEY::exp = 30;
    KEY::coin = 123;
    KEY::totalBomb = 7;
    KEY::enemyKilledInCurrentMission = 42;
    KEY::hp = 0;
    frame(2);
    EXPECT_FLOAT_EQ(slider("ExpBar").maxValue(), 200.0f);
    EXPECT_FLOAT_EQ(slider("ExpBar").value(), 30.0f);
    EXPECT_FLOAT_EQ(slider("HealthBar").maxValue(), 4.0f);  // level 2
    EXPECT_FLOAT_EQ(slider("HealthBar").normalizedValue(), 0.0f);
    EXPECT_EQ(label("CoinPanel", 1), "123");
    EXPECT_EQ(label("BombPanel", 0), "7");
    EXPECT_EQ(label("KillPanel", 0), "42");
}

TEST_F(HudTest, TheGunChangeButtonShowsOnlyWithASecondGunAtTheStart) {
    build();
    GameObject* button = nullptr;
    // The button starts inactive and a lookup by name would not return it, so all objects are
    // searched.
    for (auto& o : engine.scene().objects())
        if (o->name() == "btnChangeGun") button = o.get();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
    KEY::isRifleUnlock = true;  // bought later in the same scene
    seconds(1);
    EXPECT_FALSE(button->activeSelf());
    // The unlock counts when a scene starts, so the button appears only after this load. The old
    // button pointer is not used again.
    engine.loadSceneNow(3);
    frame();
    EXPECT_TRUE(engine.scene().find("btnChangeGun"));
}

// The label size follows the screen height: 16 at 1080, so 8 at 540. At 60 frames a second a frame
// takes 1000 / 60, which rounds to 16.7 ms.
TEST_F(HudTest, TheFrameTimeLabelIsSmallInTheBottomRightCornerAndSettlesAtTheFrameRate) {
    EXPECT_EQ(FPSDisplay::labelSize(1080), 16);
    EXPECT_EQ(FPSDisplay::labelSize(540), 8);
    // Before any frame is measured the rate reads 0, not the rounding of infinity.
    EXPECT_EQ(FPSDisplay::label(0.0f), "0.0 ms (0 fps)");
    services.ui()->setScreenSize({1920, 1080});
    build();
    engine.time().setTimeScale(0.0f);  // real time: the readout works while paused
    // Long enough for the measured time to settle on the steady frame length.
    seconds(2);
    auto* fps = engine.scene().find("FrameTime")->getComponent<FPSDisplay>();
    EXPECT_EQ(FPSDisplay::label(fps->deltaTime), "16.7 ms (60 fps)");
    const auto& labels = services.ui()->overlayLabels();
    // The checks below read the last label, which needs the list to hold one.
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back().text, "16.7 ms (60 fps)");
    EXPECT_EQ(labels.back().fontSize, 16);
    EXPECT_FLOAT_EQ(labels.back().rect.h, 16.0f);
    // Clear of the readouts of the top-left corner, inside the screen at the bottom right.
    EXPECT_GT(labels.back().rect.x, 1920.0f / 2);
    EXPECT_GT(labels.back().rect.y, 1080.0f - 40.0f);
    EXPECT_LE(labels.back().rect.x + labels.back().rect.w, 1920.0f);
    EXPECT_LE(labels.back().rect.y + labels.back().rect.h, 1080.0f);
}

}  // namespace

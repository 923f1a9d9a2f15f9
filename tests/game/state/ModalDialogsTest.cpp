#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"

namespace {

using namespace engine;

class ModalDialogsTest : public ::testing::Test {
public:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        std::string error;
        ASSERT_TRUE(services.create(engine, PlatformOptions{}, nullptr, false, error)) << error;
        engine.scenes().add(3, [this](Scene& s) {
            quest = &s.createObject("questDialog");
            death = &s.createObject("DeadDialog");
            controls = &s.createObject("Controls");
            controls->setTag("GameController");
        });
        engine.loadSceneNow(3);
        engine.frame(1.0 / 60.0);
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }
    // What a dialog does on opening.
    void hold(GameObject& dialog) {
        ModalDialogs::opened(dialog);
        KEY::isAllEnemyActive = false;
        controls->setActive(false);
        services.audio()->setPaused(true);
    }
    bool restored() {
        return KEY::isAllEnemyActive && controls->activeSelf() && !services.audio()->paused();
    }

    Engine engine;
    PlatformServices services;
    GameObject* quest = nullptr;
    GameObject* death = nullptr;
    GameObject* controls = nullptr;
};

TEST_F(ModalDialogsTest, OnlyTheLastDialogToCloseRestores) {
    hold(*quest);
    hold(*death);
    hold(*death);  // opening one already open counts once
    EXPECT_TRUE(ModalDialogs::anyOpenBesides(*quest));
    ModalDialogs::closed(*death);
    EXPECT_FALSE(ModalDialogs::anyOpenBesides(*quest));
    EXPECT_FALSE(ModalDialogs::restoreIfNoneOpen(engine.scene()));
    EXPECT_FALSE(KEY::isAllEnemyActive);
    EXPECT_FALSE(controls->activeSelf());
    ModalDialogs::closed(*quest);
    EXPECT_TRUE(ModalDialogs::restoreIfNoneOpen(engine.scene()));
    EXPECT_TRUE(restored());
}

TEST_F(ModalDialogsTest, ADialogGoneWithItsSceneHoldsNothing) {
    hold(*quest);
    engine.scene().destroy(*quest);
    engine.frame(1.0 / 60.0);
    EXPECT_FALSE(ModalDialogs::anyOpen());
    EXPECT_TRUE(ModalDialogs::restoreIfNoneOpen(engine.scene()));
    EXPECT_TRUE(restored());
}

TEST_F(ModalDialogsTest, ALeaveWithdrawsAPendingDropToTimeScaleZero) {
    const uint64_t ticket = ModalDialogs::timeScaleDropTicket();
    EXPECT_TRUE(ModalDialogs::timeScaleDropStillWanted(ticket));
    engine.time().setTimeScale(0.0f);
    ModalDialogs::leaveAtFullSpeed(engine);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(ModalDialogs::timeScaleDropStillWanted(ticket));
    EXPECT_TRUE(ModalDialogs::timeScaleDropStillWanted(ModalDialogs::timeScaleDropTicket()));
}

}  // namespace

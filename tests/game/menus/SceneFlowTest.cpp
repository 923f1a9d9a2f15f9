#include "game/menus/MenuFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "game/menus/BackButton.h"
#include "game/menus/EmptyObject.h"
#include "game/menus/EndGameScence.h"
#include "game/menus/SceneTransition.h"

namespace menutest {
namespace {

// A stand-in scene with a back button and an end-of-game button, their click and animator.
class SceneFlowTest : public MenuFixture {
protected:
    void buildAt(int index) {
        standIns(index, [this](Scene& s) {
            GameObject& o = s.createObject("Buttons");
            click_ = &o.addComponent<AudioSource>(shortClip("click", 0.1));
            animator_ = &o.addComponent<Animator>();
            back_ = &o.addComponent<BackButton>();
            back_->clickSound = *click_;
            back_->animator = *animator_;
            end_ = &o.addComponent<EndGameScence>();
            end_->clickSound = *click_;
            end_->animator = *animator_;
        });
        load(index);
    }
    AudioSource* click_ = nullptr;
    Animator* animator_ = nullptr;
    BackButton* back_ = nullptr;
    EndGameScence* end_ = nullptr;
};

struct Leave {
    const char* what;
    int from;
    // Takes both components so that one table can cover either; it is handed references taken
    // after buildAt, not pointers stored in the table.
    std::function<void(BackButton&, EndGameScence&)> press;
    double wait;
    int to;
};

TEST_F(SceneFlowTest, EveryWayBackClicksFadesWaitsAndLoadsItsScene) {
    const Leave cases[] = {
        {"back from the shop", 2, [](BackButton& b, EndGameScence&) { b.back(); }, 1.0, 1},
        {"back from mission selection", 1, [](BackButton& b, EndGameScence&) { b.back(); }, 1.0, 0},
        {"to the credits", 0, [](BackButton& b, EndGameScence&) { b.backToScence(7); }, 0.5, 7},
        {"home from the credits", 7, [](BackButton& b, EndGameScence&) { b.backHome(); }, 1.0, 0},
        {"the game end's OK", 10, [](BackButton&, EndGameScence& e) { e.OK(); }, 1.0, 0},
    };
    for (const Leave& c : cases) {
        SCOPED_TRACE(c.what);
        buildAt(c.from);
        c.press(*back_, *end_);
        // No frame has run since the press, so sound and fade must start inside the call itself.
        EXPECT_TRUE(click_->isPlaying());
        EXPECT_TRUE(animator_->isTriggerSet(SceneTransition::kFadeIn));
        // Brackets the wait: for 0.5 s it looks at 0.4 s, still in the old scene, and at 0.55 s,
        // in the new one.
        seconds(c.wait - 0.1);
        EXPECT_EQ(sceneIndex(), c.from);
        seconds(0.15);
        EXPECT_EQ(sceneIndex(), c.to);
    }
}

TEST_F(SceneFlowTest, TheWaitRunsOnGameTime) {
    buildAt(2);
    back_->back();
    // Three seconds at scale zero must count for nothing, so the full one-second wait is still
    // ahead once the scale returns to 1.
    engine.time().setTimeScale(0.0f);
    seconds(3);
    EXPECT_EQ(sceneIndex(), 2);
    engine.time().setTimeScale(1.0f);
    seconds(1.05);
    EXPECT_EQ(sceneIndex(), 1);
}

TEST_F(SceneFlowTest, AnEmptyObjectIsGoneOneSecondAfterItsSceneStarts) {
    standIns(1, [](Scene& s) { s.createObject("Marker").addComponent<EmptyObject>(); });
    load(1);
    seconds(0.9);
    EXPECT_NE(object("Marker"), nullptr);
    seconds(0.15);
    EXPECT_EQ(object("Marker"), nullptr);
}

}  // namespace
}  // namespace menutest

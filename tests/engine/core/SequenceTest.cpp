// Timed sequences: when they resume, and every way they end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Holds the sequences under test and the log they write. A sequence belongs to the component that
// starts it, so the tests end one by disabling, destroying or unloading this component's object.
class Runner : public Component {
public:
    std::vector<std::string> log;

    // The tag is taken by value because a coroutine copies its parameters into its own frame. A
    // reference to a temporary would dangle after the first wait.
    Sequence waits(double seconds, std::string tag) {
        co_await wait(seconds);
        log.push_back(tag);
    }
    Sequence realWaits(double seconds, std::string tag) {
        co_await waitRealtime(seconds);
        log.push_back(tag);
    }
    // Logs before waiting, so the first entry appears within startSequence and each later one a
    // frame apart.
    Sequence ticks(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("tick" + std::to_string(i));
            co_await nextFrame();
        }
    }
    // Never finishes by itself. When the count of running sequences drops to zero, something else
    // must have ended it.
    Sequence forever() {
        for (;;) {
            log.push_back("alive");
            co_await nextFrame();
        }
    }
    // Logs every frame while `other` lives.
    Sequence tiedTo(GameObject& other, GameObject* second = nullptr) {
        // On living objects this await doesn't cost a frame: the first entry is still logged
        // within startSequence.
        if (second)
            co_await endWith(other, *second);
        else
            co_await endWith(other);
        for (;;) {
            log.push_back("alive");
            co_await nextFrame();
        }
    }
    Sequence deactivateSelf() {
        co_await nextFrame();
        gameObject().setActive(false);
        log.push_back("after deactivate");  // still runs: the sequence ends at its next wait
        co_await nextFrame();
        log.push_back("never");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder sets the member each time scene 0 is loaded, so tests can reload the scene
        // and go on with a fresh runner. Scene 1 has none, and after a switch to it the old
        // pointer must not be used.
        engine.scenes().add(0, [this](Scene& s) { runner = &s.createObject("r").addComponent<Runner>(); });
        engine.scenes().add(1, [](Scene& s) { s.createObject("other"); });
        engine.loadSceneNow(0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    Engine engine;
    Runner* runner = nullptr;
};

TEST_F(SequenceTest, GameTimeWaitEndsInTheFirstFrameThatReachesIt) {
    runner->startSequence(runner->waits(0.3, "done"));
    // 17/60 s is about 0.283 s, still short of 0.3 s.
    frames(17);
    EXPECT_TRUE(runner->log.empty());
    frames(1);  // 18/60 s = 0.3 s
    EXPECT_EQ(runner->log, std::vector<std::string>{"done"});
}

TEST_F(SequenceTest, ASequenceRunsAtOnceUpToItsFirstWaitAndAZeroWaitLastsAFrame) {
    runner->startSequence(runner->ticks(3));
    EXPECT_EQ(runner->log, std::vector<std::string>{"tick0"});
    runner->log.clear();
    runner->startSequence(runner->waits(0.0, "zero"));
    // A wait of zero seconds still suspends; it does not fall through to the next statement.
    EXPECT_TRUE(runner->log.empty());
    frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"zero", "tick1"}))
        << "game-time waits resume before next-frame waits";
}

TEST_F(SequenceTest, AtTimeScaleZeroGameWaitsHoldWhileRealTimeAndFramesGoOn) {
    engine.time().setTimeScale(0.0f);
    runner->startSequence(runner->waits(0.1, "game"));
    runner->startSequence(runner->realWaits(0.1, "real"));
    runner->startSequence(runner->ticks(2));
    double before = engine.time().time();
    // Twelve frames are 0.2 s of real time, enough for the real-time wait of 0.1 s. The tick
    // sequence logs once at its start and once in the first frame, so both ticks precede "real".
    frames(12);
    EXPECT_EQ(engine.time().time(), before);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"tick0", "tick1", "real"}));
    engine.time().setTimeScale(1.0f);
    // Six frames at normal speed make up the 0.1 s of game time, none of which had passed while
    // the scale was zero.
    frames(6);
    EXPECT_EQ(runner->log.back(), "game");
}

TEST_F(SequenceTest, StoppingByHandleEndsItAndStoppingTwiceIsHarmless) {
    auto h = runner->startSequence(runner->forever());
    frames(2);
    runner->stopSequence(h);
    // The handle now refers to a sequence that has ended, and stopping it must change nothing.
    runner->stopSequence(h);
    size_t n = runner->log.size();
    frames(3);
    EXPECT_EQ(runner->log.size(), n);
    EXPECT_EQ(engine.sequences().count(), 0u);
}

TEST_F(SequenceTest, DeactivatingTheObjectEndsItsSequencesEvenFromInsideOne) {
    runner->startSequence(runner->forever());
    runner->startSequence(runner->deactivateSelf());
    // The first frame resumes the sequence that switches its own object off; the further frames
    // would show any sequence that had survived.
    frames(3);
    EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "never"), 0);
    EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "after deactivate"), 1);
    EXPECT_EQ(engine.sequences().count(), 0u);
    // Reactivation does not bring them back.
    runner->gameObject().setActive(true);
    size_t n = runner->log.size();
    frames(2);
    EXPECT_EQ(runner->log.size(), n);
}

TEST_F(SequenceTest, DestroyingTheObjectOrLoadingAnotherSceneEndsItsSequences) {
    runner->startSequence(runner->forever());
    engine.scene().destroy(runner->gameObject());
    frames(1);
    EXPECT_EQ(engine.sequences().count(), 0u);

    // The runner was destroyed with its object, so the scene is loaded again to get a valid
    // pointer before more sequences start.
    engine.loadSceneNow(0);
    runner->startSequence(runner->forever());
    // Still far from its end when the scene goes, so waiting sequences are covered as well as
    // those that run each frame.
    runner->startSequence(runner->waits(10, "late"));
    engine.scenes().load(1);
    frames(1);
    EXPECT_EQ(engine.sequences().count(), 0u);
}

// A sequence tied to further objects ends with the first of them to be destroyed and never
// runs again; deactivating a tied object is not an end.
TEST_F(SequenceTest, ASequenceTiedToFurtherObjectsEndsWhenAnyOfThemIsDestroyed) {
    enum class Gone { First, Second, DeactivatedThenDestroyed };
    for (Gone gone : {Gone::First, Gone::Second, Gone::DeactivatedThenDestroyed}) {
        SCOPED_TRACE(static_cast<int>(gone));
        engine.loadSceneNow(0);
        GameObject& a = engine.scene().createObject("a");
        GameObject& b = engine.scene().createObject("b");
        SequenceHandle h = runner->startSequence(runner->tiedTo(a, &b));
        if (gone == Gone::DeactivatedThenDestroyed) {
            a.setActive(false);
            frames(2);
            EXPECT_TRUE(engine.sequences().running(h));
        } else {
            frames(2);
        }
        // One entry at the start and one for each of the two frames. In the deactivation case this
        // also shows that an inactive tie holds nothing up.
        EXPECT_EQ(runner->log.size(), 3u);
        engine.scene().destroy(gone == Gone::Second ? b : a);
        frames(1);  // the destruction takes effect at the end of this frame
        EXPECT_FALSE(engine.sequences().running(h));
        // Counted after the frame of the destruction, because the sequence may still log during
        // that frame.
        const size_t seen = runner->log.size();
        frames(3);
        EXPECT_EQ(runner->log.size(), seen) << "ran after its tie was destroyed";
        EXPECT_EQ(engine.sequences().count(), 0u);
        runner->log.clear();
    }
}

// Tied to an object whose destruction hooks are running (a blink-out started from onDestroy),
// a sequence ends at once, after its first step.
TEST_F(SequenceTest, ASequenceTiedToAnObjectBeingDestroyedEndsAtOnce) {
    struct Dying : Component {
        Runner* target = nullptr;
        SequenceHandle handle;
        // Here gameObject() is the object being destroyed, while the sequence is started on the
        // runner, which lives on. Only the tie can end it.
        void onDestroy() override { handle = target->startSequence(target->tiedTo(gameObject())); }
    };
    auto& dying = engine.scene().createObject("dying").addComponent<Dying>();
    dying.target = runner;
    engine.scene().destroy(dying.gameObject());
    frames(1);
    frames(2);
    // Not even the first "alive" is logged, so the sequence ended at the endWith await, before its
    // loop.
    EXPECT_TRUE(runner->log.empty());
    EXPECT_EQ(engine.sequences().count(), 0u);
}

TEST_F(SequenceTest, ASequenceCannotBeStartedOnAComponentWhoseObjectIsAlreadyDestroyed) {
    // A later object's destruction hook asks an object torn down just before it to start
    // a sequence; the sequence must not outlive the object it would run on.
    struct Caller : Component {
        Runner* target = nullptr;
        void onDestroy() override { target->startSequence(target->forever()); }
    };
    auto& caller = engine.scene().createObject("caller").addComponent<Caller>();
    caller.target = runner;
    // The runner was created in SetUp, before the caller, so the scene load tears it down first
    // and the caller's hook then addresses a destroyed object.
    engine.scenes().load(1);
    frames(3);
    EXPECT_EQ(engine.sequences().count(), 0u);

    engine.loadSceneNow(0);
    auto& again = engine.scene().createObject("caller").addComponent<Caller>();
    again.target = runner;
    // The same order by another route: two requests in one frame, the runner's first.
    engine.scene().destroy(runner->gameObject());
    engine.scene().destroy(again.gameObject());
    frames(3);
    EXPECT_EQ(engine.sequences().count(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroStopsPhysicsSteps) {
    struct Counter : Component {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    auto& c = engine.scene().createObject("c").addComponent<Counter>();
    frames(60);
    EXPECT_EQ(c.steps, 50) << "60 frames of 1/60 s make 50 steps of 0.02 s";
    engine.time().setTimeScale(0.0f);
    frames(60);
    EXPECT_EQ(c.steps, 50);
}

}  // namespace

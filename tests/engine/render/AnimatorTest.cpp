// Animation state machines: triggers and their consumption, exit times, any-state
// transitions, sprite frames and property curves, swapping controllers, the enabled flag.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/AnimationTarget.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Drives an Animator through small hand-built controllers and checks the state it reports, the
// triggers still set and the values its clips write to sprites, transforms and components. The
// fixture loads a scene with one object carrying a SpriteRenderer and an Animator. Time advances
// in two ways: frames() runs whole engine frames, so time scale and the enabled flag take part,
// while update(dt) steps the animator directly by an exact amount. An update of 0.0f lets a
// pending trigger act without moving the clock.
SpritePtr blankSprite(const char* name) { return makeSprite(makeTexture(Bitmap(1, 1), name)); }

class AnimatorTest : public ::testing::Test {
protected:
    // The scene callback runs during loadSceneNow, so the three pointers are null until that call
    // returns. The scene owns what they point to, and nothing here deletes it.
    void SetUp() override {
        engine.scenes().add(0, [this](Scene& s) {
            object = &s.createObject("actor");
            sprite = &object->addComponent<SpriteRenderer>();
            animator = &object->addComponent<Animator>();
        });
        engine.loadSceneNow(0);
    }
    // A fixed step makes the result independent of the wall clock: n frames are n/60 s, so 30
    // frames make half a second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }

    // Idle (looping) --"Shoot"--> Shoot (one-shot, 0.5 s) --(played through)--> Idle;
    // Idle --"Reload"--> Reload, which listens for nothing.
    static AnimatorControllerPtr gunController() {
        auto c = std::make_shared<AnimatorController>("gun");
        auto clip = [](const char* n, float len) {
            auto cl = std::make_shared<AnimationClip>();
            cl->name = n;
            cl->length = len;
            return cl;
        };
        // The first state added is where the machine starts, as no default is set here. The clips
        // carry a length and no curves, so only the timing of the machine is exercised.
        int idle = c->addState("Idle", clip("idle", 1.0f));
        int shoot = c->addState("Shoot", clip("shoot", 0.5f), false);
        int reload = c->addState("Reload", clip("reload", 1.5f), false);
        c->addTransition(idle, shoot, "Shoot");
        // An exit transition takes no trigger: it is followed once the one-shot clip has run its
        // length.
        c->addExitTransition(shoot, idle);
        c->addTransition(idle, reload, "Reload");
        c->addExitTransition(reload, idle);
        return c;
    }

    Engine engine;
    GameObject* object = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesTheMachineOnceAndIsConsumed) {
    animator->setController(gunController());
    // Setting the controller enters its start state at once, before any update.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setTrigger("Shoot");
    EXPECT_TRUE(animator->isTriggerSet("Shoot"));
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
    EXPECT_FALSE(animator->isTriggerSet("Shoot"));
    // Played through (0.5 s), it goes back to Idle by exit time and does not shoot again.
    frames(31);
    // 31 frames are about 0.517 s, just past the 0.5 s clip.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // A further second in Idle would expose a trigger that had been left set.
    frames(60);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// A trigger is a flag, not a counter. The first update goes to Shoot, 0.6 s outlasts its 0.5 s
// clip, and the last update would shoot again if the second call had been queued.
TEST_F(AnimatorTest, TriggerSetTwiceBeforeAnUpdateCountsOnce) {
    animator->setController(gunController());
    animator->setTrigger("Shoot");
    animator->setTrigger("Shoot");
    animator->update(0.0f);
    animator->update(0.6f);  // back to Idle: nothing is left to shoot again
    animator->update(0.0f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerNobodyListensForWaitsUntilAStateDoes) {
    animator->setController(gunController());
    animator->setTrigger("Reload");
    animator->update(0.0f);
    // The steps below only mean something from inside Reload, so a failure here ends the test.
    ASSERT_EQ(animator->currentStateName(), "Reload");
    // Reload has no trigger transitions: "Shoot" stays set through it ...
    animator->setTrigger("Shoot");
    // 0.5 s of the 1.5 s clip: too early for the exit transition.
    animator->update(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Reload");
    EXPECT_TRUE(animator->isTriggerSet("Shoot"));
    // ... Reload ends (one transition a frame: back to Idle first) ...
    animator->update(1.1f);
    // 0.5 + 1.1 = 1.6 s passes the end of the 1.5 s clip. The update that leaves Reload does not
    // go on to Shoot, although the trigger is already set.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->isTriggerSet("Shoot"));
    // ... and Idle uses it.
    animator->update(0.0f);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
    EXPECT_FALSE(animator->isTriggerSet("Shoot"));
    // No update runs between these two calls, so the flag can only be cleared by the reset itself.
    animator->setTrigger("Shoot");
    animator->resetTrigger("Shoot");
    EXPECT_FALSE(animator->isTriggerSet("Shoot"));
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButNotTheirOwnUnlessAllowed) {
    auto c = std::make_shared<AnimatorController>();
    int idle = c->addState("Idle");
    int move = c->addState("Move");
    int attack = c->addState("Attack");
    // Any-state transitions name just a target and a trigger; no source state is given.
    c->addAnyStateTransition(idle, "Idle");
    c->addAnyStateTransition(move, "Move");
    c->addAnyStateTransition(attack, "Attack", /*canTransitionToSelf=*/true);
    animator->setController(c);

    // Self-transition not allowed: Idle in Idle stays set and nothing restarts.
    animator->update(0.3f);
    animator->setTrigger("Idle");
    animator->update(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->isTriggerSet("Idle"));
    // The refused trigger would otherwise stay pending and could fire as soon as the machine is in
    // another state.
    animator->resetTrigger("Idle");

    animator->setTrigger("Attack");
    animator->update(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    // Moves the state time off zero, so that the zero read below proves a restart.
    animator->update(0.2f);
    animator->setTrigger("Attack");  // allowed: restarts the state
    animator->update(0.0f);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
    EXPECT_FALSE(animator->isTriggerSet("Attack"));

    animator->setTrigger("Move");
    animator->update(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Move");
}

TEST_F(AnimatorTest, SpriteFramesFollowTimeLoopingOrHoldingTheLast) {
    std::vector<SpritePtr> walk{blankSprite("w0"), blankSprite("w1"), blankSprite("w2")};
    // Three frames at 10 per second last 0.1 s each, 0.3 s together.
    auto walkClip = std::make_shared<AnimationClip>(AnimationClip::fromFrames("walk", walk, 10.0f));
    EXPECT_FLOAT_EQ(walkClip->duration(), 0.3f);
    auto c = std::make_shared<AnimatorController>();
    int looped = c->addState("Walk", walkClip, true);
    // Both states share one clip: looping belongs to the state, not to the clip.
    c->addState("Die", walkClip, false);
    c->setDefaultState(looped);
    animator->setController(c);

    // The numbers are steps, not absolute times. They add up to 0.05, 0.15, 0.25 and 0.35 s, the
    // last wrapping to 0.05 and so to the first frame. Each sample falls mid-frame, away from the
    // boundaries where float rounding could choose either neighbour.
    const std::vector<std::pair<float, const char*>> walkAt{{0.05f, "w0"}, {0.1f, "w1"}, {0.1f, "w2"}, {0.1f, "w0"}};
    for (auto [dt, name] : walkAt) {
        animator->update(dt);
        ASSERT_TRUE(sprite->sprite());
        EXPECT_EQ(sprite->sprite()->texture->name(), name) << "walk, time " << animator->stateTime();
    }
    // play jumps straight to a state by name, with no transition or trigger needed.
    ASSERT_TRUE(animator->play("Die"));
    animator->update(5.0f);
    EXPECT_EQ(sprite->sprite()->texture->name(), "w2");
    // An unknown name is reported by the return value and leaves the current state alone.
    EXPECT_FALSE(animator->play("NoSuchState"));
    EXPECT_EQ(animator->currentStateName(), "Die");
}

TEST_F(AnimatorTest, FramesGoToTheChildThatDrawsWhenTheObjectHasNoSpriteOfItsOwn) {
    // A zombie-like object: the animator on the root, the picture on child 0 ("body"), a
    // second sprite on another child ("shadow") that frames must not touch unless named.
    GameObject& root = engine.scene().createObject("zombie");
    GameObject& body = engine.scene().createObject("body", &root);
    auto& bodySprite = body.addComponent<SpriteRenderer>();
    GameObject& shadow = engine.scene().createObject("shadow", &root);
    auto& shadowSprite = shadow.addComponent<SpriteRenderer>();
    auto walk = std::make_shared<AnimationClip>(AnimationClip::fromFrames("walk", {blankSprite("z0")}, 10.0f));
    // A copy, because setting spriteChild on the shared clip would redirect the Walk state too.
    auto named = std::make_shared<AnimationClip>(*walk);
    named->spriteChild = "shadow";
    auto c = std::make_shared<AnimatorController>();
    c->addState("Walk", walk);
    c->addState("Shadow", named);
    auto& anim = root.addComponent<Animator>(c);
    anim.update(0.0f);
    ASSERT_TRUE(bodySprite.sprite());
    EXPECT_EQ(bodySprite.sprite()->texture->name(), "z0");
    EXPECT_FALSE(shadowSprite.sprite());
    // Cleared so that a stray write to the body by the next state would be seen.
    bodySprite.setSprite(nullptr);
    anim.play("Shadow");
    // No update came in between: play applies the new state's first frame itself.
    EXPECT_FALSE(bodySprite.sprite());
    ASSERT_TRUE(shadowSprite.sprite());
    // The picture follows the tree as it changes: with the body gone the shadow leads, and a
    // sprite of the object's own comes before any child's.
    anim.play("Walk");
    ASSERT_TRUE(bodySprite.sprite());
    body.setParent(nullptr);
    // Emptied after the body is detached, so only a fresh lookup of the target can fill it again.
    shadowSprite.setSprite(nullptr);
    anim.update(0.0f);
    EXPECT_TRUE(shadowSprite.sprite());
    auto& own = root.addComponent<SpriteRenderer>();
    anim.update(0.0f);
    EXPECT_TRUE(own.sprite());
}

// An interface-like component that takes alpha itself.
class AlphaTarget final : public Component, public AnimationTarget {
public:
    // The return value tells the caller whether this component took the property; everything but
    // Alpha is declined.
    bool setAnimatedProperty(AnimatedProperty p, float v) override {
        if (p != AnimatedProperty::Alpha) return false;
        alpha = v;
        return true;
    }
    // Starts outside the 0 to 1 range of alpha, so an untouched target cannot pass for one set to
    // 0.
    float alpha = -1.0f;
};

TEST_F(AnimatorTest, CurvesDriveTintTransformAChildAndTargetsThatTakeThemFirst) {
    GameObject& panel = engine.scene().createObject("panel", object);
    auto& panelTarget = panel.addComponent<AlphaTarget>();

    auto pop = std::make_shared<AnimationClip>();
    // Each key is a time and a value. Alpha appears twice without conflict, since the last curve
    // names the child it drives.
    pop->addCurve(AnimatedProperty::Alpha, {{0.0f, 0.0f}, {1.0f, 1.0f}})
        .addCurve(AnimatedProperty::ColorG, {{0.0f, 1.0f}, {1.0f, 0.0f}})
        .addCurve(AnimatedProperty::ScaleX, {{0.0f, 0.5f}, {0.5f, 1.5f}, {1.0f, 1.0f}})
        .addCurve(AnimatedProperty::PositionY, {{0.0f, 0.0f}, {1.0f, -2.0f}})
        .addCurve(AnimatedProperty::Alpha, {{0.0f, 0.2f}, {1.0f, 0.4f}}, "panel");
    auto c = std::make_shared<AnimatorController>();
    c->addState("Pop", pop, false);
    animator->setController(c);

    animator->update(0.5f);
    // Halfway through, alpha and green are both 0.5, ScaleX sits on its middle key, PositionY is
    // half of -2, and the panel gets 0.2 + 0.5 * 0.2 = 0.3. Red and the y scale have no curve and
    // keep their values.
    EXPECT_FLOAT_EQ(sprite->color().a, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color().g, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color().r, 1.0f);
    EXPECT_FLOAT_EQ(object->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(object->localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(object->localPosition().y, -1.0f);
    EXPECT_FLOAT_EQ(panelTarget.alpha, 0.3f);
    animator->update(0.25f);
    // At 0.75 s the scale is midway between the keys 1.5 and 1.0.
    EXPECT_FLOAT_EQ(object->localScale().x, 1.25f);
    // Past the end the last values hold.
    animator->update(3.0f);
    EXPECT_FLOAT_EQ(sprite->color().a, 1.0f);
    EXPECT_FLOAT_EQ(object->localPosition().y, -2.0f);
    EXPECT_FLOAT_EQ(panelTarget.alpha, 0.4f);
}

TEST_F(AnimatorTest, SwappingTheControllerStartsItsDefaultStateAndDropsTriggers) {
    // Two controllers with equal content but separate identity: the swap must count as a change
    // even though the states match.
    auto pistol = gunController();
    auto rifle = gunController();
    animator->setController(pistol);
    animator->setTrigger("Reload");
    animator->update(0.0f);
    animator->update(0.4f);
    ASSERT_EQ(animator->currentStateName(), "Reload");
    // Reload does not listen for it, so it is still pending when the controller changes.
    animator->setTrigger("Shoot");

    animator->setController(rifle);
    EXPECT_EQ(animator->controller(), rifle);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
    EXPECT_FALSE(animator->isTriggerSet("Shoot"));

    // Swapping to the controller already in use changes nothing.
    animator->update(0.2f);
    animator->setTrigger("Shoot");
    animator->setController(rifle);
    EXPECT_TRUE(animator->isTriggerSet("Shoot"));
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.2f);

    // One controller, two objects: each animator keeps its own state.
    GameObject& other = engine.scene().createObject("other");
    auto& second = other.addComponent<Animator>(rifle);
    // Consumes the trigger set before the repeated setController. Current state, clock and
    // triggers live in the animator, so the second one sharing the controller stays put.
    animator->update(0.0f);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
    EXPECT_EQ(second.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStateAndTriggersUntilEnabled) {
    animator->setController(gunController());
    animator->setEnabled(false);
    // Triggers are accepted while disabled; they are just not acted on.
    animator->setTrigger("Shoot");
    frames(10);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->isTriggerSet("Shoot"));
    animator->setEnabled(true);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
}

TEST_F(AnimatorTest, GameTimeStopsAtTimeScaleZeroUnlessTheAnimatorRunsInRealTime) {
    animator->setController(gunController());
    engine.time().setTimeScale(0.0f);
    frames(30);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
    animator->unscaledTime = true;
    frames(30);
    // 30 frames of 1/60 s make 0.5 s, within the 1 s Idle loop, so no wrap occurs. The tolerance
    // covers the rounding of the summed steps.
    EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-4);
}

}  // namespace

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class GameObject;
class SpriteRenderer;

// A per-object animation state machine. It plays its controller's current state and moves
// along a transition when that transition's conditions hold; at most one transition a frame.
//
// A trigger stays set until a transition consumes it: a trigger no transition of the current
// state listens for waits, and is used as soon as the machine reaches a state that does.
//
// It updates in onLateFrame, after every onFrame and physics step of the frame, so a trigger
// set anywhere in a frame takes effect in that frame's pose. A disabled animator holds its
// pose and its triggers.
class Animator final : public Component {
public:
    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller);

    // Swaps the controller: the new one starts in its default state from the beginning, and
    // the old one's triggers are dropped. The same controller again changes nothing.
    void setController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }

    void setTrigger(std::string_view trigger);
    void resetTrigger(std::string_view trigger);
    bool isTriggerSet(std::string_view trigger) const;

    // Jumps to the state named `state` (no transition needed) at `normalizedTime` of its
    // clip. False, changing nothing, when the controller has no such state.
    bool play(const std::string& state, float normalizedTime = 0.0f);

    // Index of the current state, −1 without a controller.
    int currentState() const { return state_; }
    // Name of the current state; empty without a controller.
    const std::string& currentStateName() const;
    bool isInState(const std::string& name) const { return state_ >= 0 && currentStateName() == name; }
    // Seconds the current state has played (already multiplied by its speed).
    float stateTime() const { return time_; }
    // stateTime over the clip's length: 1 = played through once.
    float normalizedTime() const;

    // Advance in real time instead of game time (an interface effect that must run while
    // the time scale is 0).
    bool unscaledTime = false;

    // Advances by `dt` seconds: time, then at most one transition, then the pose. The engine
    // calls it each frame; tests may call it directly.
    void update(float dt);

    void onEnable() override;
    void onLateFrame() override;

private:
    void enter(int state, float time);
    void applyPose();
    void applyCurve(GameObject& target, AnimatedProperty property, float value);
    float clipTime() const;
    SpriteRenderer* framesSprite();

    AnimatorControllerPtr controller_;
    int state_ = -1;
    float time_ = 0.0f;
    std::vector<std::string> triggers_;
    // The sprite framesSprite() found last, and how many components the object had then.
    ComponentRef<SpriteRenderer> sprite_;
    size_t spriteSelfCount_ = 0;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace engine {

// The shared description of an animation state machine: states, each playing a clip, and
// transitions between them. Many animators can use one controller; each keeps its own
// current state, time and triggers.
class AnimatorController final {
public:
    // `from` of a transition that can leave any state.
    static constexpr int kAnyState = -1;

    struct State {
        std::string name;
        AnimationClipPtr clip;   // may be empty: the state shows nothing new
        bool loop = true;        // start over at the end; else hold the last pose
        float speed = 1.0f;      // clip seconds per second
    };

    // Fires when every condition it has holds: its trigger is set (consuming it) and, with
    // an exit time, the state has played that fraction of its clip (1 = once through).
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::string trigger;       // empty: no trigger needed
        float exitTime = -1.0f;    // below 0: none
        // For kAnyState: may fire while already in `to` (restarting it).
        bool canTransitionToSelf = false;
    };

    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Adds a state and returns its index. The first state added is the default.
    int addState(std::string name, AnimationClipPtr clip = nullptr, bool loop = true, float speed = 1.0f);
    // from --trigger--> to
    void addTransition(int from, int to, std::string trigger);
    // from --(clip played `exitTime` through)--> to: back to idle after a one-shot.
    void addExitTransition(int from, int to, float exitTime = 1.0f);
    // any state --trigger--> to
    void addAnyStateTransition(int to, std::string trigger, bool canTransitionToSelf = false);
    void addTransition(Transition transition);

    void setDefaultState(int index);
    int defaultState() const { return defaultState_; }

    int stateCount() const { return static_cast<int>(states_.size()); }
    const State& state(int index) const { return states_.at(static_cast<size_t>(index)); }
    // Index of the state named `name`, or −1.
    int findState(const std::string& name) const;
    const std::vector<Transition>& transitions() const { return transitions_; }
    // Some transition listens for this trigger.
    bool usesTrigger(const std::string& trigger) const;

private:
    std::string name_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine

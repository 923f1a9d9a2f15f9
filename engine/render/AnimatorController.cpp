/*
 * Builds and queries the table of states and transitions that animators read. States live in a
 * vector and are referred to by index, so a state has to be added before any transition that names
 * it. The shorthand adders each fill in a Transition and pass it to the overload that takes a
 * whole one, which holds the checks. Those checks are asserts, so they run only in builds without
 * NDEBUG.
 */
#include "engine/render/AnimatorController.h"

#include <cassert>

namespace engine {

int AnimatorController::addState(std::string name, AnimationClipPtr clip, bool loop, float speed) {
    states_.push_back(State{std::move(name), std::move(clip), loop, speed});
    // The third state added gets index 2. Nothing here removes or reorders states, so an index
    // stays valid.
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::addTransition(int from, int to, std::string trigger) {
    Transition t;
    t.from = from;
    t.to = to;
    t.trigger = std::move(trigger);
    addTransition(std::move(t));
}

// The trigger is left empty, so played time alone fires this transition.
void AnimatorController::addExitTransition(int from, int to, float exitTime) {
    Transition t;
    t.from = from;
    t.to = to;
    t.exitTime = exitTime;
    addTransition(std::move(t));
}

void AnimatorController::addAnyStateTransition(int to, std::string trigger, bool canTransitionToSelf) {
    Transition t;
    t.from = kAnyState;
    t.to = to;
    t.trigger = std::move(trigger);
    t.canTransitionToSelf = canTransitionToSelf;
    addTransition(std::move(t));
}

void AnimatorController::addTransition(Transition t) {
    assert(t.to >= 0 && t.to < stateCount() && "transition to a state that does not exist");
    assert((t.from == kAnyState || (t.from >= 0 && t.from < stateCount())) && "transition from a state that does not exist");
    // Without a condition it would fire every frame.
    assert((!t.trigger.empty() || t.exitTime >= 0.0f) && "a transition needs a trigger or an exit time");
    transitions_.push_back(std::move(t));
}

void AnimatorController::setDefaultState(int index) {
    assert(index >= 0 && index < stateCount());
    defaultState_ = index;
}

// With duplicate names, the state added first is found.
int AnimatorController::findState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::usesTrigger(const std::string& trigger) const {
    for (auto& t : transitions_)
        if (t.trigger == trigger) return true;
    return false;
}

}  // namespace engine

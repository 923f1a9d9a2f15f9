/*
 * Keeps a component's enabled flag, scene roll and timed sequences in step. setEnabled reaches the
 * hooks through runEnable and runDisable, and enabledHookRan_ makes the two alternate. Sequences
 * run in the engine's runner; the component holds only their handles, which it needs to stop them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() {
    // A hook of another object may have started a sequence here after this object's own
    // destruction hooks had run; it must not outlive the component it runs on.
    if (object_ && !sequences_.empty()) stopAllSequences();
}

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled && !started_ && object_) object_->scene().mayStartMore();
    // Before loading, or under an inactive object, only the flag changes and no hook runs.
    if (!loaded_ || !object_->activeInHierarchy()) return;
    if (enabled && !enabledHookRan_)
        runEnable();
    else if (!enabled && enabledHookRan_)
        runDisable();
}

void Component::runEnable() {
    // Set before the hook, so an onEnable that disables its own component still gets its
    // onDisable.
    enabledHookRan_ = true;
    if (rollKind_ >= 0 && !onRoll_) scene().joinRoll(*this);
    onEnable();
}

void Component::runDisable() {
    enabledHookRan_ = false;
    if (onRoll_) scene().leaveRoll(*this);
    onDisable();
}

SequenceHandle Component::startSequence(Sequence sequence) {
    auto& runner = engine().sequences();
    // Drops the handles of ended sequences, so the list does not grow with every start.
    std::erase_if(sequences_, [&](SequenceHandle h) { return !runner.running(h); });
    SequenceHandle h = runner.start(*this, std::move(sequence));
    if (h) sequences_.push_back(h);
    return h;
}

void Component::stopSequence(SequenceHandle handle) {
    engine().sequences().stop(handle);
    std::erase(sequences_, handle);
}

void Component::stopAllSequences() {
    // Emptied first, so the loop does not walk a list that may change meanwhile.
    auto handles = std::move(sequences_);
    sequences_.clear();
    for (auto h : handles) engine().sequences().stop(h);
}

}  // namespace engine

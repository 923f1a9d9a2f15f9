#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/AnimationTarget.h"
#include "engine/render/ClassCache.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Which component classes take animated properties themselves.
bool takesProperties(const Component& c) {
    static ClassCache<bool> known;
    return known.get(c, [](const Component& first) { return dynamic_cast<const AnimationTarget*>(&first) != nullptr; });
}

SpriteRenderer* spriteOn(const GameObject& o) {
    static ClassCache<bool> known;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        if (known.get(c, [](const Component& first) { return dynamic_cast<const SpriteRenderer*>(&first) != nullptr; }))
            return static_cast<SpriteRenderer*>(&c);
    }
    return nullptr;
}

// std::fmod(x, len) for x >= 0 and len > 0, to the bit, without the library's long division
// (every animator asks every frame). With q the whole number of lengths in x, x − q·len is
// exact in double, as q and len have at most 24 bits each; so only q is to be found.
float loopTime(float x, float len) {
    const double d = static_cast<double>(len);
    const double q = std::floor(static_cast<double>(x) / d);
    if (!(q < 16777216.0)) return std::fmod(x, len);
    double r = static_cast<double>(x) - q * d;
    // x / len may have rounded up or down across a whole number.
    if (r < 0.0) r += d;
    else if (r >= d) r -= d;
    return static_cast<float>(r);
}

// The object's own sprite, else the first in its subtree (GameObject::getComponentInChildren).
SpriteRenderer* spriteInChildren(const GameObject& o) {
    if (SpriteRenderer* sr = spriteOn(o)) return sr;
    for (const GameObject* ch : o.children())
        if (SpriteRenderer* sr = spriteInChildren(*ch)) return sr;
    return nullptr;
}

}  // namespace

Animator::Animator(AnimatorControllerPtr controller) { setController(std::move(controller)); }

void Animator::setController(AnimatorControllerPtr controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    triggers_.clear();
    if (controller_ && controller_->stateCount() > 0) {
        enter(controller_->defaultState(), 0.0f);
        if (loaded()) applyPose();
    } else {
        state_ = -1;
        time_ = 0.0f;
    }
}

void Animator::setTrigger(std::string_view trigger) {
    if (!isTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::resetTrigger(std::string_view trigger) {
    std::erase_if(triggers_, [trigger](const std::string& t) { return t == trigger; });
}

bool Animator::isTriggerSet(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

bool Animator::play(const std::string& state, float normalizedTime) {
    if (!controller_) return false;
    int index = controller_->findState(state);
    if (index < 0) return false;
    const auto& s = controller_->state(index);
    float len = s.clip ? s.clip->duration() : 0.0f;
    enter(index, normalizedTime * len);
    applyPose();
    return true;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return state_ >= 0 ? controller_->state(state_).name : none;
}

float Animator::normalizedTime() const {
    if (state_ < 0) return 0.0f;
    const auto& s = controller_->state(state_);
    float len = s.clip ? s.clip->duration() : 0.0f;
    // A clip of no length has played through as soon as it starts.
    return len > 0.0f ? time_ / len : 1.0f;
}

void Animator::enter(int state, float time) {
    state_ = state;
    time_ = time;
}

void Animator::update(float dt) {
    if (!controller_ || state_ < 0) return;
    time_ += dt * controller_->state(state_).speed;

    // Transitions from any state are looked at before the current state's own.
    const AnimatorController::Transition* fire = nullptr;
    for (int pass = 0; pass < 2 && !fire; ++pass) {
        for (auto& t : controller_->transitions()) {
            bool any = t.from == AnimatorController::kAnyState;
            if (pass == 0 ? !any : (any || t.from != state_)) continue;
            if (any && t.to == state_ && !t.canTransitionToSelf) continue;
            if (!t.trigger.empty() && !isTriggerSet(t.trigger)) continue;
            if (t.exitTime >= 0.0f && normalizedTime() < t.exitTime) continue;
            fire = &t;
            break;
        }
    }
    if (fire) {
        if (!fire->trigger.empty()) resetTrigger(fire->trigger);
        enter(fire->to, 0.0f);
    }
    applyPose();
}

void Animator::onEnable() {
    if (state_ >= 0) applyPose();
}

void Animator::onLateFrame() {
    const Time& t = engine().time();
    update(unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

float Animator::clipTime() const {
    const auto& s = controller_->state(state_);
    float len = s.clip ? s.clip->duration() : 0.0f;
    if (len <= 0.0f) return 0.0f;
    if (s.loop) return loopTime(std::max(time_, 0.0f), len);
    return std::clamp(time_, 0.0f, len);
}

void Animator::applyPose() {
    if (!controller_ || state_ < 0 || !loaded()) return;
    const auto& s = controller_->state(state_);
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const float t = clipTime();
    GameObject& self = gameObject();
    if (!clip.frames.empty()) {
        SpriteRenderer* sr = nullptr;
        if (!clip.spriteChild.empty()) {
            if (GameObject* child = self.findChild(clip.spriteChild)) sr = spriteOn(*child);
        } else {
            sr = framesSprite();
        }
        // Most frames show the sprite of the frame before: leave it be.
        if (sr)
            if (const SpritePtr& sprite = clip.spriteAt(t); sr->sprite() != sprite) sr->setSprite(sprite);
    }
    for (auto& curve : clip.curves) {
        GameObject* target = curve.child.empty() ? &self : self.findChild(curve.child);
        if (target) applyCurve(*target, curve.property, curve.evaluate(t));
    }
}

SpriteRenderer* Animator::framesSprite() {
    // Found again only when the answer may have changed. Components are never taken off an
    // object, so the first sprite on the object stays the first; one on its first child stays
    // the first in its children while the object has no new component and that child leads.
    GameObject& self = gameObject();
    if (SpriteRenderer* sr = sprite_.get()) {
        const GameObject& on = sr->gameObject();
        if (&on == &self) return sr;
        if (self.componentCount() == spriteSelfCount_ && !self.children().empty() && self.children()[0] == &on)
            return sr;
    }
    SpriteRenderer* sr = spriteInChildren(self);
    sprite_ = sr;
    spriteSelfCount_ = self.componentCount();
    return sr;
}

void Animator::applyCurve(GameObject& target, AnimatedProperty property, float value) {
    for (size_t i = 0; i < target.componentCount(); ++i)
        if (takesProperties(target.component(i)))
            if (dynamic_cast<AnimationTarget&>(target.component(i)).setAnimatedProperty(property, value)) return;
    switch (property) {
    case AnimatedProperty::Alpha:
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
        // Like the frames: the object's own sprite, else the first in its children.
        if (auto* sr = spriteInChildren(target)) {
            Color c = sr->color();
            if (property == AnimatedProperty::Alpha) c.a = value;
            if (property == AnimatedProperty::ColorR) c.r = value;
            if (property == AnimatedProperty::ColorG) c.g = value;
            if (property == AnimatedProperty::ColorB) c.b = value;
            sr->setColor(c);
        }
        break;
    case AnimatedProperty::ScaleX: target.setLocalScale({value, target.localScale().y}); break;
    case AnimatedProperty::ScaleY: target.setLocalScale({target.localScale().x, value}); break;
    case AnimatedProperty::PositionX: target.setLocalPosition({value, target.localPosition().y}); break;
    case AnimatedProperty::PositionY: target.setLocalPosition({target.localPosition().x, value}); break;
    case AnimatedProperty::Rotation: target.setLocalRotation(value); break;
    }
}

}  // namespace engine

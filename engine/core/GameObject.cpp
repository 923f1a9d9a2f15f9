/*
 * Implements the object's place in the hierarchy: world transforms, parent links, activation and
 * component ownership. World values are not stored but worked out through the parent chain on each
 * call. Changes that can switch a subtree on or off are handed to the scene, which runs the hooks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    scene_->objectsChanged();
}

GameObject::GameObject(Scene& scene, uint64_t id, std::string name)
    : scene_(&scene), id_(id), name_(std::move(name)), anchor_(std::make_shared<detail::ObjectAnchor>()) {
    anchor_->object = this;
}

// ObjectRefs share the anchor and may outlive the object, so its pointer must not be left
// dangling.
GameObject::~GameObject() { anchor_->object = nullptr; }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (active) scene_->mayStartMore();
    // Under an inactive parent the effective state stays off, so there are no hooks to run.
    if (!parentActive || scene_->deferring() || destroyed_) return;
    if (active)
        scene_->awakenSubtree(*this);
    else
        scene_->sleepSubtree(*this);
}

// Scales, rotates, then translates: local (3, 0) under scale (2, 1), rotation 90 and position (10,
// 0) becomes (6, 0), (0, 6), then (10, 6).
Vec2 GameObject::transformPoint(Vec2 local) const {
    Vec2 s = lossyScale();
    return position() + Vec2{local.x * s.x, local.y * s.y}.rotated(rotation());
}

void GameObject::setPositionUnderParent(Vec2 p) {
    Vec2 s = parent_->lossyScale();
    Vec2 d = (p - parent_->position()).rotated(-parent_->rotation());
    // Undoes transformPoint in reverse order; an axis with zero scale has no inverse and gets 0.
    setLocalPosition({s.x != 0 ? d.x / s.x : 0.0f, s.y != 0 ? d.y / s.y : 0.0f});
}

Vec2 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    Vec2 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y};
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    assert(parent != this);
    // Read before relinking, since all three depend on the old parent. Local scale is not
    // adjusted, even with keepWorld.
    const bool wasActive = activeInHierarchy();
    Vec2 worldPos = position();
    float worldRot = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    scene_->mayStartMore();
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Without keepWorld no setter ran, yet the world transform may have changed.
    ++transformVersion_;
    // Moving under an inactive parent switches the subtree off, and back on the other way.
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive && !scene_->deferring() && !destroyed_) {
        if (nowActive)
            scene_->awakenSubtree(*this);
        else
            scene_->sleepSubtree(*this);
    }
}

// Depth first: a match deep under the first child wins over a later direct child.
GameObject* GameObject::findChild(const std::string& name) const {
    for (auto* c : children_) {
        if (c->name_ == name) return c;
        if (auto* f = c->findChild(name)) return f;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c, uint32_t concreteClass, uint8_t inheritedHooks) {
    c->object_ = this;
    c->class_ = concreteClass;
    c->notOverridden_ = inheritedHooks;
    c->indexInObject_ = static_cast<uint32_t>(components_.size());
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Comes last, so the scene sees the owner, class and hook bits already set.
    scene_->componentAttached(ref);
}

}  // namespace engine

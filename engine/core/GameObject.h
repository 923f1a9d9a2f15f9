#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"

namespace engine {

class Scene;

// A scene object: name, tag, physics layer, active flag, a transform local to its parent,
// ordered children and the components it owns. Objects are created by their Scene
// (Scene::createObject, Scene::instantiate) and never copied.
class GameObject final {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    // Physics layer, 0 to 31.
    int layer() const { return layer_; }
    void setLayer(int layer) {
        assert(layer >= 0 && layer < 32);
        layer_ = layer;
        ++transformVersion_;
    }

    // The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are active.
    bool activeInHierarchy() const { return activeSelf_ && (!parent_ || parent_->activeInHierarchy()); }
    // Activating runs onLoad (first time only) and onEnable down the subtree; deactivating
    // runs onDisable and ends the subtree's timed sequences.
    void setActive(bool active);

    // --- transform (degrees counter-clockwise; local to the parent) --------------------
    Vec2 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec2 p) { localPosition_ = p; ++transformVersion_; }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; ++transformVersion_; }
    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 s) { localScale_ = s; ++transformVersion_; }
    // World position and rotation.
    Vec2 position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
    void setPosition(Vec2 p) {
        if (parent_)
            setPositionUnderParent(p);
        else
            setLocalPosition(p);
    }
    float rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }
    void setRotation(float degrees) { setLocalRotation(parent_ ? degrees - parent_->rotation() : degrees); }
    Vec2 lossyScale() const;
    // Maps a point from this object's local space to the world.
    Vec2 transformPoint(Vec2 local) const;
    // The object's facing: its local +x axis in world space.
    Vec2 right() const { return Vec2::fromAngle(rotation()); }
    // Grows each time this object's own transform is set (not when a parent moves), so a
    // system mirroring it (a physics body) can tell that someone moved it.
    uint64_t transformVersion() const { return transformVersion_; }

    // --- hierarchy ---------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents, keeping the world position when `keepWorld` is set.
    void setParent(GameObject* parent, bool keepWorld = false);
    // First child (any depth) with the given name, active or not.
    GameObject* findChild(const std::string& name) const;

    // --- components --------------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), detail::componentClass<T>(), detail::inheritedHooks<T>());
        return ref;
    }
    // The first component that is a T (of class T or derived from it), or nullptr.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (T* t = detail::componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        forEachComponent<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    // Calls fn(T&) for each component that is a T, in order, without building a list. The
    // components must not change while it runs.
    template <class T, class Fn>
    void forEachComponent(Fn&& fn) const {
        for (auto& c : components_)
            if (T* t = detail::componentAs<T>(c.get())) fn(*t);
    }
    // This object's component of type T, or else the first in its subtree (active or not).
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    size_t componentCount() const { return components_.size(); }
    Component& component(size_t index) const { return *components_[index]; }

    Scene& scene() const { return *scene_; }
    ObjectRef ref() { return ObjectRef(this); }
    // Asked to be destroyed and not yet gone.
    bool destroyPending() const { return destroyPending_; }
    // Its destruction hooks have run; it is freed at the end of this frame.
    bool isDestroyed() const { return destroyed_; }
    uint64_t id() const { return id_; }

private:
    friend class Scene;
    friend class ObjectRef;
    GameObject(Scene& scene, uint64_t id, std::string name);
    void attach(std::unique_ptr<Component> c, uint32_t concreteClass, uint8_t inheritedHooks);
    void setPositionUnderParent(Vec2 p);

    // What every physics step reads and writes comes first, in one cache line.
    Scene* scene_;
    GameObject* parent_ = nullptr;
    Vec2 localPosition_{};
    float localRotation_ = 0.0f;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;  // its destruction hooks have run
    bool survivesLoads_ = false;
    uint64_t transformVersion_ = 0;
    Vec2 localScale_{1.0f, 1.0f};
    int layer_ = 0;
    uint64_t id_;
    uint64_t order_ = 0;  // its place in its scene's creation order (kept objects first)
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<detail::ObjectAnchor> anchor_;
};

inline ObjectRef::ObjectRef(GameObject* object) {
    if (object) {
        anchor_ = object->anchor_;
        raw_ = object->anchor_.get();
    }
}

template <class T>
ComponentRef<T>::ComponentRef(T* component)
    : owner_(component ? &component->gameObject() : nullptr), component_(component) {}

}  // namespace engine

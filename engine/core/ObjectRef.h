#pragma once

#include <memory>

namespace engine {

class GameObject;

namespace detail {
// Shared between an object and every handle to it; the object clears it when it dies.
struct ObjectAnchor {
    GameObject* object = nullptr;
};
}  // namespace detail

// A handle to a scene object that may die. Reads empty once the object has been destroyed
// (at the end of the frame in which destruction was asked for), or when the engine is gone.
// Hold one of these across frames instead of a raw pointer.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* object);  // NOLINT: a pointer converts to a handle naturally
    ObjectRef(GameObject& object) : ObjectRef(&object) {}

    // Read every step by many components: a look at the count, not a lock (the game runs on
    // one thread, and the anchor lives while any object owns it).
    GameObject* get() const { return anchor_.expired() ? nullptr : raw_->object; }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    void reset() {
        anchor_.reset();
        raw_ = nullptr;
    }

private:
    std::weak_ptr<detail::ObjectAnchor> anchor_;
    detail::ObjectAnchor* raw_ = nullptr;  // anchor_'s, read only while it has not expired
};

// A handle to one component of a scene object; empty once that object is gone.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component);  // NOLINT
    ComponentRef(T& component) : ComponentRef(&component) {}

    T* get() const { return owner_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { owner_.reset(); component_ = nullptr; }

private:
    ObjectRef owner_;
    T* component_ = nullptr;
};

}  // namespace engine

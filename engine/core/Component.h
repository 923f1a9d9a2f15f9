#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/core/TypeNumber.h"

namespace engine {

class Collider;
class Contact;
class Engine;
class GameObject;
class Scene;

namespace detail {
struct ComponentClassFamily;
struct RollKindFamily;
// One number per concrete component class, from 1 (0 is no class).
template <class T>
uint32_t componentClass() {
    return static_cast<uint32_t>(typeNumber<ComponentClassFamily, T>() + 1);
}
// One number per component kind that keeps a roll (Component::keepOnRoll).
template <class T>
int rollKind() {
    return static_cast<int>(typeNumber<RollKindFamily, T>());
}
}  // namespace detail

// Base of every behaviour attached to a scene object. All hooks are empty by default.
//
// Order of life: onLoad (once, when the scene that holds it loads, or when its object is
// first active), onEnable, onStart (once, before its first frame or physics step), then
// onPhysicsStep / onFrame / onLateFrame / onOverlay while active, onDisable, onDestroy.
// Within a scene load every onLoad runs before any onStart.
//
// Hooks may create objects (Scene::instantiate) and ask for destruction (Scene::destroy);
// destruction takes effect at the end of the frame, so objects stay readable until then.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;

    // A disabled component gets no start, frame, physics-step or overlay hooks.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component. It runs at once up to its first wait.
    SequenceHandle startSequence(Sequence sequence);
    // Ends a sequence this component started; does nothing if it already ended.
    void stopSequence(SequenceHandle handle);
    void stopAllSequences();

    // --- hooks -------------------------------------------------------------------------
    // The default hooks do nothing. Those run every step or frame (and the overlay and the
    // "stay" contact hooks) are never called on a component whose class is seen not to
    // override them (addComponent looks at the class), and when called anyway they note it,
    // so the engine stops calling them: an override never calls the base class's empty hook.
    virtual void onLoad() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFrame() { notOverridden_ |= kFrameHook; }
    // Every physics step, before the simulation and the contact hooks of that step.
    virtual void onPhysicsStep() { notOverridden_ |= kPhysicsStepHook; }
    virtual void onLateFrame() { notOverridden_ |= kLateFrameHook; }
    // Immediate-mode drawing after the world and the interface.
    virtual void onOverlay() { notOverridden_ |= kOverlayHook; }
    // Contact hooks run after the simulation of a physics step, never inside it.
    virtual void onTriggerBegin(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) { notOverridden_ |= kTriggerStayHook; }
    virtual void onTriggerEnd(Collider& /*other*/) {}
    virtual void onContactBegin(Contact& /*contact*/) {}
    virtual void onContactStay(Contact& /*contact*/) { notOverridden_ |= kContactStayHook; }
    virtual void onContactEnd(Contact& /*contact*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The number of this component's concrete class (detail::componentClass), 0 if unknown.
    uint32_t concreteClass() const { return class_; }

    bool loaded() const { return loaded_; }
    bool started() const { return started_; }

    // Hooks the engine may skip once it has seen they are the empty defaults.
    static constexpr uint8_t kPhysicsStepHook = 1, kFrameHook = 2, kLateFrameHook = 4, kTriggerStayHook = 8,
                             kContactStayHook = 16, kOverlayHook = 32;
    // False once the hook has been seen to be the empty default: calling it does nothing.
    bool mayOverride(uint8_t hook) const { return (notOverridden_ & hook) == 0; }

protected:
    // For kinds that others look up (cameras, drawables) instead of walking the scene: from
    // its onEnable to its onDisable the component is on its scene's roll for T
    // (Scene::roll<T>). Call it from the constructor.
    template <class T>
    void keepOnRoll() {
        rollKind_ = detail::rollKind<T>();
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    // The one place the enable hooks run: the flag, the roll, then the hook.
    void runEnable();
    void runDisable();

    // What the engine's passes read of every component comes first, in one cache line.
    GameObject* object_ = nullptr;
    uint32_t class_ = 0;             // set by addComponent
    uint8_t notOverridden_ = 0;      // hook bits seen to be the empty defaults
    bool enabled_ = true;
    bool loaded_ = false;
    bool started_ = false;
    bool enabledHookRan_ = false;  // onEnable ran and onDisable has not yet
    bool onRoll_ = false;
    int rollKind_ = -1;
    uint32_t indexInObject_ = 0;     // its place among its object's components
    size_t rollIndex_ = 0;           // its place on the roll while onRoll_
    std::vector<SequenceHandle> sequences_;
};

namespace detail {
// `c` as a T, or nullptr: what dynamic_cast<T*> says, without its cost on every lookup. A
// final class is matched by number; any other T (a base class, an interface) is learnt once
// per concrete class by one dynamic_cast, which fixes where the T part sits in such an object.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const uint32_t cls = c->concreteClass();
        if (cls == 0) return dynamic_cast<T*>(c);
        if constexpr (std::is_base_of_v<Component, T> && std::is_final_v<T>) {
            return cls == componentClass<T>() ? static_cast<T*>(c) : nullptr;
        } else {
            constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNotT = PTRDIFF_MIN + 1;
            static std::vector<std::ptrdiff_t> offsets;  // by concrete class
            if (cls >= offsets.size()) offsets.resize(cls + 1, kUnknown);
            std::ptrdiff_t& offset = offsets[cls];
            if (offset == kUnknown) {
                T* t = dynamic_cast<T*>(c);
                offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT;
            }
            return offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
        }
    }
}

// The skippable hooks that T inherits as Component's empty defaults. A hook T (or a class
// between it and Component) declares, even privately, counts as overridden.
template <class T>
constexpr uint8_t inheritedHooks() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t m = 0;
    if constexpr (requires { requires std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>; })
        m |= Component::kPhysicsStepHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::onFrame), void (Component::*)()>; })
        m |= Component::kFrameHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>; })
        m |= Component::kLateFrameHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::onOverlay), void (Component::*)()>; })
        m |= Component::kOverlayHook;
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>;
                  })
        m |= Component::kTriggerStayHook;
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::onContactStay), void (Component::*)(Contact&)>;
                  })
        m |= Component::kContactStayHook;
    return m;
}
}  // namespace detail

}  // namespace engine

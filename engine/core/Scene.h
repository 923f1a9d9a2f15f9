#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

// What the game copies during play: a named builder that fills a fresh object (its
// components, fields and children). The object's hooks run only after the builder is done,
// so the builder can set every field first.
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
};
// Templates are shared: many components may point at the same one.
using TemplatePtr = std::shared_ptr<const Template>;

// Owns the objects of one loaded scene.
class Scene final {
public:
    Scene(Engine& engine, int index);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return *engine_; }
    // The index this scene was loaded by.
    int index() const { return index_; }

    // A new empty object. During play its components start their life as they are added.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A copy of `tpl` at a world position and rotation. Its onLoad hooks have run when this
    // returns; onStart runs before its first frame or physics step.
    GameObject& instantiate(const Template& tpl, Vec2 position, float rotation = 0.0f,
                            GameObject* parent = nullptr);

    // First active object, in creation order, with that tag or name; nullptr if none.
    GameObject* findWithTag(const std::string& tag) const;
    GameObject* find(const std::string& name) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    // The same into `out` (emptied first), for a caller that asks every frame.
    void findAllWithTag(const std::string& tag, std::vector<GameObject*>& out) const;

    // Destroys the object (and its children) at the end of this frame, or at the end of the
    // first frame at least `delay` seconds of game time from now.
    void destroy(GameObject& object, float delay = 0.0f);
    // The object (a root) moves on to the next scene instead of being destroyed by a load.
    void keepAcrossLoads(GameObject& object);

    // Every component of kind T (see Component::keepOnRoll) that is enabled on an active
    // object, in no particular order: createdBefore gives the creation order.
    template <class T>
    const std::vector<Component*>& roll() const {
        return rollOf(detail::rollKind<T>());
    }
    const std::vector<Component*>& rollOf(int kind) const;
    // Whether `a` was made before `b`: its object first, or earlier on the same object.
    static bool createdBefore(const Component& a, const Component& b) { return creationKey(a) < creationKey(b); }
    // A number that grows with creation order, for sorting many components at once.
    static uint64_t creationKey(const Component& c);

    // Every live object in creation order, active or not.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    // --- used by the engine ------------------------------------------------------------
    // Runs `build` with hooks held back, then loads everything it made: every onLoad (and
    // onEnable) before any onStart.
    void build(const std::function<void(Scene&)>& builder);
    // Destroys what is due: delayed destructions whose time has come, then queued ones.
    void flushDestroyed();
    // Destroys every object not kept across loads, running their hooks; returns the kept ones.
    std::vector<std::unique_ptr<GameObject>> unload(bool keepSurvivors = true);
    // Takes over objects kept from the previous scene.
    void adopt(std::vector<std::unique_ptr<GameObject>> kept);
    // onStart for every component that is loaded, active and not yet started.
    void startPending();
    // Every component whose class may override `hook` (Component::kPhysicsStepHook,
    // kFrameHook, kLateFrameHook or kOverlayHook), in creation order, whether enabled,
    // started and active or not: the engine's passes walk these instead of every object.
    // Entries are added as components are attached; the list may grow during a walk.
    const std::vector<Component*>& hooked(uint8_t hook);

private:
    friend class GameObject;
    friend class Component;
    void beginDeferred();
    void endDeferred();
    bool deferring() const { return deferDepth_ > 0; }
    void awakenObject(GameObject& object);        // the object's own components only
    void awakenSubtree(GameObject& object);
    void sleepSubtree(GameObject& object);
    void componentAttached(Component& c);
    // Objects came, went, moved in the list or changed tag: the lists by tag are made again.
    void objectsChanged() { ++objectsVersion_; }
    // The objects with `tag` in creation order, destroyed and inactive ones too.
    const std::vector<GameObject*>& tagged(const std::string& tag) const;
    void destroyNow(GameObject& object);
    void teardown(GameObject& object);           // hooks of one object being destroyed
    void joinRoll(Component& c);
    void leaveRoll(Component& c);
    void listHooks(Component& c);
    static size_t hookListIndex(uint8_t hook);

    Engine* engine_;
    int index_;
    uint64_t nextId_ = 1;
    uint64_t nextOrder_ = 0;
    std::vector<std::vector<Component*>> rolls_;
    struct HookList {
        std::vector<Component*> components;
        bool sorted = true;  // a component added to an older object goes out of order
    };
    static constexpr uint8_t kListedHooks[] = {Component::kPhysicsStepHook, Component::kFrameHook,
                                               Component::kLateFrameHook, Component::kOverlayHook};
    HookList hookLists_[std::size(kListedHooks)];
    int deferDepth_ = 0;
    size_t deferStart_ = 0;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Lists by tag, each made by one walk of objects_ and kept while objectsVersion_ stands:
    // the finds by tag walk only their tag's objects, most frames.
    uint64_t objectsVersion_ = 0;
    struct Tagged {
        uint64_t version = ~uint64_t{0};
        std::vector<GameObject*> objects;
    };
    mutable std::unordered_map<std::string, Tagged> tagged_;
    std::vector<ComponentRef<Component>> pendingStart_;
    // Bumped by whatever may let a waiting component start (an object switched on or moved,
    // a component enabled or loaded): while it stands where the last walk of pendingStart_
    // left it, every entry still waits, and the walk is skipped.
    uint64_t mayStart_ = 0;
    uint64_t walkedAt_ = ~uint64_t{0};
    void mayStartMore() { ++mayStart_; }
    std::vector<ObjectRef> destroyQueue_;
    struct Delayed {
        double time;
        ObjectRef object;
    };
    std::vector<Delayed> delayed_;
};

}  // namespace engine

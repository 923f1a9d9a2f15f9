#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Time.h"
#include "engine/core/TypeNumber.h"

namespace engine {

class PrefStore;

namespace detail {
struct ServiceFamily;
// One slot number per service type.
template <class T>
size_t serviceSlot() {
    return typeNumber<ServiceFamily, T>();
}
}  // namespace detail

// A part of the engine (physics, audio, drawing, input) that takes its turn at fixed points
// of the frame. Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before anything else in a frame (input is read here).
    virtual void beginFrame() {}
    // After every component's onPhysicsStep: simulate one step, then run the contact hooks.
    virtual void physicsStep(float /*dt*/) {}
    // Once a frame after its physics steps (also when none ran): `alpha` (0 to 1) is how far
    // game time has run into the next step, for showing bodies between two steps.
    virtual void afterPhysicsSteps(float /*alpha*/) {}
    // After every component's onLateFrame (camera follow, audio bookkeeping).
    virtual void lateFrame() {}
    // Draw the world, the interface and the overlay.
    virtual void render() {}
    // A scene is about to be destroyed (before its objects' hooks run) / has been loaded.
    virtual void sceneUnloading(Scene& /*scene*/) {}
    virtual void sceneLoaded(Scene& /*scene*/) {}
};

// A table from scene index to the function that builds that scene.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    void add(int index, Builder builder) { builders_[index] = std::move(builder); }
    bool has(int index) const { return builders_.count(index) != 0; }
    std::vector<int> indices() const;
    // Loads the scene at the end of the current frame. The last request in a frame wins.
    void load(int index) { pending_ = index; }
    bool loadPending() const { return pending_ >= 0; }
    int pendingIndex() const { return pending_; }

private:
    friend class Engine;
    std::map<int, Builder> builders_;
    int pending_ = -1;
};

// The engine: clock, services, the current scene and the frame loop.
class Engine final {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    SceneManager& scenes() { return scenes_; }
    SequenceRunner& sequences() { return sequences_; }
    PrefStore& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PrefStore> prefs);

    // The loaded scene; there is always one once loadSceneNow or the first frame has run.
    Scene& scene() { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }

    // Loads a scene at once (outside any frame): the start of a run, or a test.
    void loadSceneNow(int index);

    // Runs one frame of `realDt` seconds of real time.
    void frame(double realDt);

    // Asks the platform to end the run after this frame (a quit button); the platform's loop
    // reads it.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Services that live outside the core (physics, audio, input, screen), found by type.
    // Every engine service installs itself the same way: `service.install(engine)` provides
    // it and adds it as a system (installService), `service.uninstall()` or its destructor
    // undoes both (uninstallService).
    template <class T>
    void provide(T* service) {
        const size_t slot = detail::serviceSlot<T>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    template <class T>
    void installService(T& service) {
        provide<T>(&service);
        addSystem(&service);
    }
    // Leaves the service slot alone if another of its type has taken it since.
    template <class T>
    void uninstallService(T& service) {
        removeSystem(&service);
        if (find<T>() == &service) provide<T>(nullptr);
    }
    // A slot per type, not a hash: components look services up every physics step.
    template <class T>
    T* find() const {
        const size_t slot = detail::serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }
    template <class T>
    T& get() const {
        T* s = find<T>();
        assert(s && "engine service not provided");
        return *s;
    }

    // Adds a system; the engine does not own it. Remove it before it dies.
    void addSystem(EngineSystem* system) { systems_.push_back(system); }
    void removeSystem(EngineSystem* system);

    // Calls `fn` for every enabled component of every active object of the scene, in
    // creation order. Objects made during the walk are not visited.
    template <class Fn>
    void forEachActiveComponent(Fn&& fn);
    // The same walk for one skippable hook (Component::kPhysicsStepHook, kFrameHook,
    // kLateFrameHook, kOverlayHook), visiting only the components that may override it.
    template <class Fn>
    void forEachHooked(uint8_t hook, Fn&& fn);
    // Every onOverlay hook, for the system that draws the overlay (nothing before a scene).
    void runOverlay() {
        if (scene_) forEachHooked(Component::kOverlayHook, [](Component& c) { c.onOverlay(); });
    }

private:
    void performLoad(int index);
    bool quitRequested_ = false;

    Time time_;
    Random random_;
    Log log_;
    SceneManager scenes_;
    SequenceRunner sequences_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Scene> scene_;
    std::vector<void*> services_;  // by detail::serviceSlot
    std::vector<EngineSystem*> systems_;
    double physicsAccumulator_ = 0.0;
};

template <class Fn>
void Engine::forEachActiveComponent(Fn&& fn) {
    auto& objs = scene_->objects();
    const size_t n = objs.size();
    for (size_t i = 0; i < n && i < objs.size(); ++i) {
        GameObject& o = *objs[i];
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        const size_t m = o.componentCount();
        for (size_t j = 0; j < m && j < o.componentCount(); ++j) {
            Component& c = o.component(j);
            if (c.enabled() && c.started() && o.activeInHierarchy()) fn(c);
        }
    }
}

template <class Fn>
void Engine::forEachHooked(uint8_t hook, Fn&& fn) {
    // By index and reference: hooks may add components, which land past `n` (and none of
    // them has started yet). Nothing leaves the list before the end of the frame.
    const std::vector<Component*>& list = scene_->hooked(hook);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component& c = *list[i];
        if (!c.mayOverride(hook) || !c.enabled() || !c.started()) continue;
        const GameObject& o = c.gameObject();
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        fn(c);
    }
}

}  // namespace engine

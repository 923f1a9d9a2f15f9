#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/prefs/PrefStore.h"

namespace engine {

std::vector<int> SceneManager::indices() const {
    std::vector<int> out;
    for (auto& [i, b] : builders_) out.push_back(i);
    return out;
}

Engine::Engine() : sequences_(time_), prefs_(std::make_unique<MemoryPrefStore>()) {}

Engine::~Engine() {
    // Run the destruction hooks of the last scene (a save on the way out), while every
    // service is still alive.
    if (scene_) {
        for (auto* s : systems_) s->sceneUnloading(*scene_);
        (void)scene_->unload(/*keepSurvivors=*/false);
        scene_.reset();
    }
    // A system still here would call into freed memory when it goes (removeSystem): whatever
    // registers with the engine is removed before the engine dies, in every build.
    if (!systems_.empty()) {
        std::fprintf(stderr, "engine: %zu system(s) outlive the engine; remove them before destroying it\n",
                     systems_.size());
        std::abort();
    }
}

void Engine::setPrefs(std::unique_ptr<PrefStore> prefs) { prefs_ = std::move(prefs); }

void Engine::removeSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::loadSceneNow(int index) { performLoad(index); }

void Engine::performLoad(int index) {
    if (!scenes_.has(index)) {
        std::fprintf(stderr, "engine: no scene has index %d\n", index);
        std::abort();
    }
    scenes_.pending_ = -1;
    std::vector<std::unique_ptr<GameObject>> kept;
    if (scene_) {
        for (auto* s : systems_) s->sceneUnloading(*scene_);
        kept = scene_->unload();
        scene_.reset();
    }
    physicsAccumulator_ = 0.0;
    scene_ = std::make_unique<Scene>(*this, index);
    scene_->adopt(std::move(kept));
    // Copy the builder: a builder may register scenes.
    auto builder = scenes_.builders_.at(index);
    scene_->build(builder);
    for (auto* s : systems_) s->sceneLoaded(*scene_);
}


void Engine::frame(double realDt) {
    assert(scene_ && "load a scene before running frames");
    time_.beginFrame(realDt);
    for (auto* s : systems_) s->beginFrame();

    // 1. start what is pending
    scene_->startPending();

    // 2. fixed physics steps
    physicsAccumulator_ += time_.deltaTime_;
    int steps = 0;
    constexpr double kStep = Time::kPhysicsStep;
    while (physicsAccumulator_ + 1e-9 >= kStep && steps < Time::kMaxStepsPerFrame) {
        physicsAccumulator_ -= kStep;
        ++steps;
        scene_->startPending();
        time_.inPhysicsStep_ = true;
        forEachHooked(Component::kPhysicsStepHook, [](Component& c) { c.onPhysicsStep(); });
        for (auto* s : systems_) s->physicsStep(Time::kPhysicsStep);
        time_.inPhysicsStep_ = false;
    }
    // A backlog the cap could not work off is dropped rather than carried into a spiral.
    if (physicsAccumulator_ > kStep) physicsAccumulator_ = 0.0;
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
    const float alpha = static_cast<float>(physicsAccumulator_ / kStep);
    for (auto* s : systems_) s->afterPhysicsSteps(alpha < 1.0f ? alpha : 1.0f);

    // 3. every-frame hooks
    scene_->startPending();
    forEachHooked(Component::kFrameHook, [](Component& c) { c.onFrame(); });

    // 4. timed sequences
    sequences_.resumeDue();

    // 5. late frame, camera, audio
    forEachHooked(Component::kLateFrameHook, [](Component& c) { c.onLateFrame(); });
    for (auto* s : systems_) s->lateFrame();

    // 6. drawing
    for (auto* s : systems_) s->render();

    // 7. end of frame
    scene_->flushDestroyed();
    if (scenes_.loadPending()) performLoad(scenes_.pending_);
}

}  // namespace engine

/*
 * Takes at most one screenshot per scene visit, spread over several engine hooks. Loading a scene
 * marks a picture as wanted, beginFrame waits out the delay and switches drawing on, and render
 * saves the file and puts the drawing setting back. The wanted_ and armed_ flags carry the request
 * between hooks, so a scene left before its delay is over gets no picture.
 */
#include "autoplay/SceneShots.h"

#include <filesystem>

#include "engine/render/Renderer.h"
#include "game/state/SceneIndex.h"

namespace autoplay {

namespace {

// Seconds of game time before the picture: a mission is under way, a menu has faded in.
constexpr double kMissionWait = 15.0;
constexpr double kMenuWait = 0.5;

}  // namespace

SceneShots::SceneShots(engine::Engine& engine, std::string directory)
    : engine_(engine), directory_(std::move(directory)) {
    engine_.addSystem(this);
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (engine_.hasScene()) sceneLoaded(engine_.scene());
}

SceneShots::~SceneShots() { engine_.removeSystem(this); }

void SceneShots::sceneLoaded(engine::Scene& scene) {
    scene_ = scene.index();
    ++visits_[scene_];
    enteredAt_ = engine_.time().time();
    wanted_ = true;
}

void SceneShots::beginFrame() {
    auto* renderer = engine_.find<engine::Renderer>();
    if (!wanted_ || !renderer) return;
    const double wait = scene_ >= SceneIndex::Mission1 && scene_ <= SceneIndex::Mission4 ? kMissionWait : kMenuWait;
    if (engine_.time().time() - enteredAt_ < wait) return;
    wanted_ = false;
    armed_ = true;
    // Remembered so that render can restore it, which keeps a run that normally skips drawing from
    // drawing every later frame.
    wasDrawing_ = renderer->drawingEnabled();
    renderer->setDrawingEnabled(true);
}

void SceneShots::render() {
    if (!armed_) return;
    armed_ = false;
    auto* renderer = engine_.find<engine::Renderer>();
    if (!renderer) return;
    const std::string path =
        directory_ + "/scene-" + std::to_string(scene_) + "-" + std::to_string(visits_[scene_]) + ".png";
    std::string error;
    if (renderer->saveScreenshot(path, error)) {
        ++saved_;
    } else if (error_.empty()) {
        // Only the first message is kept.
        error_ = error;
    }
    renderer->setDrawingEnabled(wasDrawing_);
}

}  // namespace autoplay

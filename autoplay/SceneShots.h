#pragma once

#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace autoplay {

// Saves one picture of each scene a run goes through, once it has been in play for a while
// (a mission some seconds in, a menu once it has settled), as DIR/scene-<index>-<n>.png, n
// counting the visits. Needs the engine's Renderer; it draws the frames it saves even where
// the platform draws only the last one.
//
// Make it after the platform, so it runs after the drawing; it must die before the engine.
class SceneShots final : public engine::EngineSystem {
public:
    SceneShots(engine::Engine& engine, std::string directory);
    ~SceneShots() override;
    SceneShots(const SceneShots&) = delete;
    SceneShots& operator=(const SceneShots&) = delete;

    // Pictures saved so far, and the first error (a directory that cannot be written).
    int saved() const { return saved_; }
    // The picture of the scene in play is still to come: a run that is done waits for it, so
    // the last scene (the game end) is pictured fully shown, not in its fade.
    bool pending() const { return wanted_ || armed_; }
    const std::string& error() const { return error_; }

    void sceneLoaded(engine::Scene& scene) override;
    void beginFrame() override;
    void render() override;

private:
    engine::Engine& engine_;
    std::string directory_;
    double enteredAt_ = 0.0;
    int scene_ = -1;
    bool wanted_ = false;
    bool armed_ = false;
    bool wasDrawing_ = true;
    std::map<int, int> visits_;
    int saved_ = 0;
    std::string error_;
};

}  // namespace autoplay

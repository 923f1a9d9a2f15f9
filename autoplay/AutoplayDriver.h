#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/nav/NavGrid.h"
#include "autoplay/AutoPlayer.h"

namespace autoplay {

// Runs the autoplayer in the engine's frame: at the start of each frame, after the input
// snapshot, it shows the bot the scene and hands what the bot presses to the input devices'
// own entry points, so the next snapshot holds it exactly as if a person had pressed it
// (and a recording of the run replays without the bot).
//
// Constructing it adds it as a system of the engine, after the input and the interface; it
// must die before the engine.
class AutoplayDriver final : public engine::EngineSystem {
public:
    AutoplayDriver(engine::Engine& engine, Plan plan, uint64_t seed);
    ~AutoplayDriver() override;
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    const AutoPlayer& bot() const { return bot_; }
    bool done() const { return bot_.done(); }
    // Each change of what the bot is doing goes to stderr, with the game time.
    void setTrace(bool on) { trace_ = on; }

    void beginFrame() override;

private:
    void apply(Hands hands);
    // On a handheld the same hands work the on-screen controls: a finger on the joystick
    // for the move, taps on the fire, gun and grenade buttons for the keys.
    void applyTouch(const Hands& hands, const SceneView& view);
    const engine::NavGrid& grid();

    engine::Engine& engine_;
    AutoPlayer bot_;
    Plan plan_;
    uint64_t seed_;
    int games_ = 0;
    bool trace_ = false;
    std::string lastIntent_;
    Hands applied_;
    std::map<int64_t, engine::Vec2> fingers_;
    // What the screen showed lately, for a bot that sees it late.
    std::deque<SceneView> shown_;
    engine::NavGrid grid_;
    const engine::Scene* gridScene_ = nullptr;
    uint64_t gridVersion_ = 0;
};

}  // namespace autoplay

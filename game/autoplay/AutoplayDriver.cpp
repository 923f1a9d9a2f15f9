/*
 * Plays the game as a bot. At the start of a frame it captures the scene, lets the bot think over
 * that view and a walkable grid, and turns the wanted hands into input events. Just the
 * differences from applied_ are sent, so applied_ and fingerDown_ must match what the input was
 * last told. The driver is registered with the engine from construction to destruction, so the
 * engine must outlive it.
 */
#include "game/autoplay/AutoplayDriver.h"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/autoplay/SceneView.h"

namespace autoplay {

namespace {

// The input's stick dead zone: a wanted axis value v needs the stick at 0.2 + 0.8 × v.
constexpr float kStickDeadZone = 0.2f;
// The bot's finger on a handheld.
constexpr int64_t kFinger = 1;
// The walkable grid keeps this far from walls: about the survivor's radius.
constexpr float kClearance = 0.45f;

// Undoes the dead zone: 0.5 needs the stick at 0.2 + 0.8 × 0.5 = 0.6, and -1 stays -1. Without the
// early return a resting axis would come out as 0.2.
float stickFor(float axis) {
    if (axis == 0.0f) return 0.0f;
    float raw = kStickDeadZone + (1.0f - kStickDeadZone) * std::min(1.0f, std::fabs(axis));
    return std::copysign(raw, axis);
}

}  // namespace

AutoplayDriver::AutoplayDriver(engine::Engine& engine, Plan plan, uint64_t seed)
    : engine_(engine), bot_(plan, seed), seed_(seed) {
    engine_.addSystem(this);
}

AutoplayDriver::~AutoplayDriver() { engine_.removeSystem(this); }

const engine::NavGrid& AutoplayDriver::grid() {
    auto* physics = engine_.find<engine::Physics>();
    const engine::Scene* scene = engine_.hasScene() ? &engine_.scene() : nullptr;
    const uint64_t version = physics ? physics->staticVersion() : 0;
    // The grid is rebuilt when the scene or the physics' static version changes; otherwise the
    // cached one serves the frame.
    if (scene != gridScene_ || version != gridVersion_) {
        grid_ = walkableGrid(engine_, kClearance);
        gridScene_ = scene;
        gridVersion_ = version;
    }
    return grid_;
}

void AutoplayDriver::beginFrame() {
    if (!engine_.hasScene()) return;
    SceneView view = capture(engine_);
    Hands hands = bot_.think(view, grid());
    apply(hands, view.handheld);
    if (bot_.gamesFinished() != games_) {
        // Each game of a soak plays with a seed of its own.
        games_ = bot_.gamesFinished();
        engine_.random().setSeed(seed_ + static_cast<uint64_t>(games_));
    }
}

void AutoplayDriver::apply(const Hands& hands, bool handheld) {
    auto* input = engine_.find<engine::Input>();
    if (!input) return;
    if (hands.move.x != applied_.move.x) input->gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, stickFor(hands.move.x));
    // The stick's y grows downward.
    if (hands.move.y != applied_.move.y) input->gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, -stickFor(hands.move.y));
    // Keys are compared as sets: if W was held and W and D are wanted, D alone goes down and W
    // gets no second press.
    for (engine::KeyCode k : applied_.keys)
        if (std::find(hands.keys.begin(), hands.keys.end(), k) == hands.keys.end()) input->keyUp(k);
    for (engine::KeyCode k : hands.keys)
        if (std::find(applied_.keys.begin(), applied_.keys.end(), k) == applied_.keys.end()) input->keyDown(k);
    if (handheld) {
        // fingerDown_ changes after these three tests, so the frame that starts a touch sends no
        // move with it.
        if (hands.pointerDown && !fingerDown_) input->touchDown(kFinger, hands.pointer);
        if (hands.pointerDown && fingerDown_ && !(hands.pointer == applied_.pointer))
            input->touchMove(kFinger, hands.pointer);
        if (!hands.pointerDown && fingerDown_) input->touchUp(kFinger, hands.pointer);
        fingerDown_ = hands.pointerDown;
    } else {
        if (!(hands.pointer == applied_.pointer)) input->pointerMove(hands.pointer);
        if (hands.pointerDown && !applied_.pointerDown) input->pointerButtonDown(hands.pointer);
        if (!hands.pointerDown && applied_.pointerDown) input->pointerButtonUp(hands.pointer);
    }
    applied_ = hands;
}

}  // namespace autoplay

#include "autoplay/AutoplayDriver.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "autoplay/SceneView.h"

namespace autoplay {

namespace {

// The input's stick dead zone: a wanted axis value v needs the stick at 0.2 + 0.8 × v.
constexpr float kStickDeadZone = 0.2f;
// The bot's fingers on a handheld: one for the joystick, one for buttons.
constexpr int64_t kStickFinger = 1;
constexpr int64_t kButtonFinger = 2;
// Below this the on-screen joystick reads nothing; the bot's small aiming moves are scaled up.
constexpr float kJoystickLeast = 0.25f;
// The walkable grid keeps this far from walls: about the survivor's radius.
constexpr float kClearance = 0.45f;

float stickFor(float axis) {
    if (axis == 0.0f) return 0.0f;
    float raw = kStickDeadZone + (1.0f - kStickDeadZone) * std::min(1.0f, std::fabs(axis));
    return std::copysign(raw, axis);
}

}  // namespace

AutoplayDriver::AutoplayDriver(engine::Engine& engine, Plan plan, uint64_t seed)
    : engine_(engine), bot_(plan, seed), plan_(plan), seed_(seed) {
    engine_.addSystem(this);
}

AutoplayDriver::~AutoplayDriver() { engine_.removeSystem(this); }

const engine::NavGrid& AutoplayDriver::grid() {
    auto* physics = engine_.find<engine::Physics>();
    const engine::Scene* scene = engine_.hasScene() ? &engine_.scene() : nullptr;
    const uint64_t version = physics ? physics->staticVersion() : 0;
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
    if (plan_.bot != Bot::Stick) {
        // A person sees what happened a moment ago: the newest view at least that old.
        shown_.push_back(std::move(view));
        while (shown_.size() > 1 && shown_[1].realTime <= shown_.back().realTime - AutoPlayer::kReaction)
            shown_.pop_front();
        view = shown_.front();
    }
    Hands hands = bot_.think(view, grid());
    if (trace_ && bot_.intent() != lastIntent_) {
        lastIntent_ = bot_.intent();
        std::fprintf(stderr, "autoplay: %9.2f s scene %d: %s\n", view.gameTime, view.scene, lastIntent_.c_str());
    }
    if (view.handheld) {
        // Became a handheld (its first touch): let go of what the desktop side held.
        if (!(applied_ == Hands{}) && fingers_.empty()) apply(Hands{});
        applyTouch(hands, view);
    } else {
        apply(hands);
    }
    if (bot_.gamesFinished() != games_) {
        // Each game of a soak plays with a seed of its own.
        games_ = bot_.gamesFinished();
        engine_.random().setSeed(seed_ + static_cast<uint64_t>(games_));
    }
}

void AutoplayDriver::apply(Hands hands) {
    auto* input = engine_.find<engine::Input>();
    if (!input) return;
    if (plan_.bot != Bot::Stick) {
        // Walking is the arrow keys of the nearest of the eight directions.
        for (engine::KeyCode k : AutoPlayer::directionKeys(hands.move)) hands.keys.push_back(k);
        hands.move = {};
    }
    if (hands.move.x != applied_.move.x) input->gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, stickFor(hands.move.x));
    // The stick's y grows downward.
    if (hands.move.y != applied_.move.y) input->gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, -stickFor(hands.move.y));
    for (engine::KeyCode k : applied_.keys)
        if (std::find(hands.keys.begin(), hands.keys.end(), k) == hands.keys.end()) input->keyUp(k);
    for (engine::KeyCode k : hands.keys)
        if (std::find(applied_.keys.begin(), applied_.keys.end(), k) == applied_.keys.end()) input->keyDown(k);
    if (!(hands.pointer == applied_.pointer)) input->pointerMove(hands.pointer);
    if (hands.pointerDown && !applied_.pointerDown) input->pointerButtonDown(hands.pointer);
    if (!hands.pointerDown && applied_.pointerDown) input->pointerButtonUp(hands.pointer);
    applied_ = hands;
}

void AutoplayDriver::applyTouch(const Hands& hands, const SceneView& view) {
    auto* input = engine_.find<engine::Input>();
    if (!input) return;
    std::map<int64_t, engine::Vec2> want;
    auto buttonNamed = [&](const char* name) -> const ButtonView* {
        for (auto& b : view.buttons)
            if (b.name == name && b.reachable) return &b;
        return nullptr;
    };
    const float mag = std::hypot(hands.move.x, hands.move.y);
    if (mag > 0.0f) {
        if (const ButtonView* stick = buttonNamed("Joystick")) {
            const float k = mag < kJoystickLeast ? kJoystickLeast / mag : 1.0f;
            const engine::Vec2 c = stick->screen.center();
            const engine::Vec2 at{c.x + hands.move.x * k * stick->screen.w * 0.5f,
                                  c.y - hands.move.y * k * stick->screen.h * 0.5f};
            // A dialog that took the controls away let go of the finger: lift it, press anew.
            const bool lost = fingers_.count(kStickFinger) && !stick->held;
            // A thumb lands on the stick's middle and then pushes: a touch that begins at the
            // edge of the throw (a diagonal lies outside the round base) would miss it.
            if (!lost) want[kStickFinger] = fingers_.count(kStickFinger) ? at : c;
        }
    }
    for (engine::KeyCode k : hands.keys) {
        const char* name = k == SDLK_SPACE ? "btnFire" : k == SDLK_q ? "btnChangeGun" : k == SDLK_g ? "btnBomb" : nullptr;
        if (const ButtonView* b = name ? buttonNamed(name) : nullptr) want[kButtonFinger] = b->screen.center();
    }
    if (hands.pointerDown) want[kButtonFinger] = hands.pointer;
    // A tap on a button is down one frame and up the next.
    if (fingers_.count(kButtonFinger) && want.count(kButtonFinger) && !hands.pointerDown) want.erase(kButtonFinger);

    for (auto& [finger, at] : fingers_)
        if (!want.count(finger)) input->touchUp(finger, at);
    for (auto& [finger, at] : want) {
        auto it = fingers_.find(finger);
        if (it == fingers_.end()) {
            input->touchDown(finger, at);
        } else if (!(it->second == at)) {
            input->touchMove(finger, at);
        }
    }
    fingers_ = std::move(want);
}

}  // namespace autoplay

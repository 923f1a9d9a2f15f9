/*
 * Finds the direction a desktop player aims in, asking the right stick first and the mouse second.
 * update() stamps movedAt_ when the mouse moves over the play field, and mouseAiming() compares
 * that stamp with the clock. aim() runs them in that order, then turns the pointer's pixel
 * position into a world direction from the survivor.
 */
#include "game/player/PointerAim.h"

#include <SDL2/SDL_gamecontroller.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

bool PointerAim::stick(const engine::Engine& engine, engine::Vec2& direction) {
    const auto* input = engine.find<engine::Input>();
    if (!input) return false;
    const float* axes = input->frame().gamepadAxes;
    // The stick's y grows downward.
    const engine::Vec2 v{axes[SDL_CONTROLLER_AXIS_RIGHTX], -axes[SDL_CONTROLLER_AXIS_RIGHTY]};
    // The length covers both axes together: (0.2, 0.2) gives about 0.28 and passes, though neither
    // axis alone exceeds 0.25. On false, direction keeps the caller's value.
    if (v.length() <= kStickDeadZone) return false;
    direction = v;
    return true;
}

bool PointerAim::overInterface(const engine::Engine& engine, engine::Vec2 pointer) {
    const auto* ui = engine.find<engine::ui::UiSystem>();
    return ui && ui->raycast(pointer).object != nullptr;
}

void PointerAim::update(engine::Engine& engine) {
    const int64_t now = engine.time().frameCount();
    if (now == frame_) return;
    frame_ = now;
    const auto* input = engine.find<engine::Input>();
    if (!input || input->isHandheld()) return;
    const engine::Vec2 mouse = input->frame().mouse;
    if (mouse != input->previousFrame().mouse && !overInterface(engine, mouse)) movedAt_ = engine.time().realtime();
}

bool PointerAim::mouseAiming(const engine::Engine& engine) const {
    const auto* input = engine.find<engine::Input>();
    if (!input || input->isHandheld()) return false;
    // movedAt_ starts a billion seconds in the past, so this test fails until update() has stamped
    // a first move.
    if (engine.time().realtime() - movedAt_ < kSeconds) return true;
    // A button held on the play field (not on a widget that took it).
    const engine::PointerState* mouse = input->pointer(0);
    if (!mouse || !mouse->held) return false;
    const auto* ui = engine.find<engine::ui::UiSystem>();
    return !ui || !ui->captureOf(0);
}

bool PointerAim::aim(engine::Engine& engine, const engine::Scene& scene, engine::Vec2 from, engine::Vec2& direction) {
    if (stick(engine, direction)) return true;
    update(engine);
    if (!mouseAiming(engine)) return false;
    const engine::Camera* camera = engine::Camera::main(scene);
    const auto* ui = engine.find<engine::ui::UiSystem>();
    if (!camera || !ui) return false;
    // The pointer's place in the world: pixels are square, so the angle there is the angle on
    // screen from the survivor to the pointer.
    const engine::Vec2 size = ui->screenSize();
    // Input exists here, since mouseAiming() returned true. The viewport's y runs opposite to the
    // mouse's: on a 1280 by 720 screen, (960, 180) becomes (0.75, 0.75).
    const engine::Vec2 m = engine.get<engine::Input>().frame().mouse;
    const engine::Vec3 at = camera->viewportToWorld({m.x / size.x, 1.0f - m.y / size.y, 0.0f});
    direction = at.xy() - from;
    return direction.length() > 1e-3f;
}

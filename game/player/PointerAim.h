#pragma once

#include <cstdint>

#include "engine/core/Vec2.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// How a desktop player aims: the right stick past its dead zone, else the mouse while it has
// moved over the play field within the last two seconds or its button is held there. A move
// over the interface (to press a dialog's OK, the pause button) is not aiming, so closing a
// dialog does not turn the survivor toward the button.
class PointerAim {
public:
    static constexpr float kStickDeadZone = 0.25f;
    static constexpr double kSeconds = 2.0;

    // Notes this frame's mouse; call it every frame and every physics step (a second call in
    // the same frame changes nothing), so a frame with no physics step still counts its move.
    void update(engine::Engine& engine);
    // The mouse aims now (after update() in this frame).
    bool mouseAiming(const engine::Engine& engine) const;
    // The direction the player aims the survivor standing at `from` (a world point): false
    // when they are not aiming.
    bool aim(engine::Engine& engine, const engine::Scene& scene, engine::Vec2 from, engine::Vec2& direction);

    // The direction of the right stick, up positive, when it is past the dead zone.
    static bool stick(const engine::Engine& engine, engine::Vec2& direction);
    // The pointer is over the interface (a button, a panel, a dialog), not the play field.
    static bool overInterface(const engine::Engine& engine, engine::Vec2 pointer);

private:
    int64_t frame_ = -1;
    double movedAt_ = -1.0e9;
};

#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"

// What one explosion does to everything it reaches. Every solid collider overlapping the
// circle (default layer filter, so nothing on the pass-through layer 2; trigger colliders are
// not seen) counts on its own, in the order the query gives, if its object's tag is one of
// "Player", "enemy" (zombies and the boss; logs "Explosive zombie"), "box" or "explosive":
// its Damageable is blasted with `damage`, which the survivor takes as 1 and a fuel can as
// its delayed damage (it explodes 0.3 s later if that is enough). An object with one of
// these tags but no Damageable is skipped. All of it happens within this call.
class Blast {
public:
    Blast() = delete;
    static void hit(engine::Scene& scene, engine::Vec2 centre, float radius, int damage);
    // Starts the main camera's one-second shake as a sequence of `owner`, if there is a
    // camera that shakes.
    static void shakeCamera(engine::Component& owner);

    static constexpr float kShakeSeconds = 1.0f;
};

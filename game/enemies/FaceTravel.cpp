/*
 * Compares the heading of the velocity with the picture's local angle and closes the gap a limited
 * step per frame.
 */
#include "game/enemies/FaceTravel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void FaceTravel::onFrame() {
    engine::GameObject* look = gameObject().child(0);
    if (!body_) body_ = gameObject().getComponent<engine::Rigidbody>();
    engine::Rigidbody* body = body_;
    if (!look || !body) return;
    const engine::Vec2 v = body->velocity();
    if (v.length() < minSpeed) return;
    const float want = std::atan2(v.y, v.x) * engine::Vec2::kRadToDeg - gameObject().rotation();
    float now = look->localRotation();
    // Within half a turn std::remainder gives the difference back as it is.
    float diff = want - now;
    // From 170 to -170 the gap is -340, which becomes 20, the short way round.
    if (!(std::fabs(diff) <= 180.0f)) diff = std::remainder(diff, 360.0f);
    // At 540 degrees per second, a frame of 1/60 s allows 9 degrees.
    const float most = turnRate * engine().time().deltaTime();
    if (std::fabs(diff) > most) diff = diff > 0 ? most : -most;
    look->setLocalRotation(now + diff);
}

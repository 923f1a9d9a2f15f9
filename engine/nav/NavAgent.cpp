/*
 * Each physics step turns the target's position into a desired velocity, moves the agent's own
 * velocity toward it by a bounded amount, and applies the result to the body or the transform.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void NavAgent::onEnable() {
    // Pick up where the body is going, so switching on does not jerk it.
    body_ = gameObject().getComponent<Rigidbody>();
    velocity_ = body_ ? body_->velocity() : Vec2{};
}

void NavAgent::onPhysicsStep() {
    const float dt = engine().time().physicsStep();
    Rigidbody* rb = body_;
    Vec2 p = rb ? rb->position() : gameObject().position();

    // Stays zero without a target or within stoppingDistance, which makes the agent brake.
    Vec2 desired;
    if (GameObject* t = target.get()) {
        Vec2 goal = t->position();
        // Measured straight to the target, even when a wall lies between.
        if ((goal - p).length() > stoppingDistance) {
            Navigation* nav = engine().find<Navigation>();
            Vec2 aim = nav ? nav->nextWaypoint(p, *t, clearance) : goal;
            desired = (aim - p).normalized() * speed;
        }
    }
    Vec2 dv = desired - velocity_;
    float maxDv = acceleration * dt;
    // Limits the change as a whole, keeping its direction: at acceleration 8 and a 0.02 s step, at
    // most 0.16 per step, so 3.5 from rest takes 22 steps.
    if (dv.length() > maxDv) dv = dv.normalized() * maxDv;
    velocity_ += dv;

    if (rb)
        rb->setVelocity(velocity_);
    else
        gameObject().setPosition(p + velocity_ * dt);
}

}  // namespace engine

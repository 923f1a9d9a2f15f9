#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"

namespace engine {

class Rigidbody;

// Steers its object toward a target along the Navigation's shared flow field, straight
// when the way is clear. Switched on (enabled) it sets its Rigidbody's velocity every
// physics step, before the simulation; switched off (setEnabled(false)) it leaves the body
// alone. Without a Rigidbody it moves the object's transform. Without a Navigation service
// it heads straight for the target.
//
// The agent keeps its own velocity, so damping the body between steps does not slow it;
// a push on the body lasts until the agent's next step.
class NavAgent final : public Component {
public:
    float speed = 3.5f;             // world units per second
    float acceleration = 8.0f;      // world units per second, per second
    float stoppingDistance = 0.0f;  // world units: closer than this it brakes to a stop
    // World units the agent keeps from walls (its radius). 0, or anything up to the
    // Navigation's own clearance, follows the shared grid; a wider agent gets a grid of its
    // own so it does not wedge itself into gaps it cannot pass.
    float clearance = 0.0f;
    ObjectRef target;

    void setTarget(ObjectRef t) { target = std::move(t); }
    // The velocity the agent is driving at now.
    Vec2 velocity() const { return velocity_; }

    void onEnable() override;
    void onPhysicsStep() override;

private:
    Vec2 velocity_;
    Rigidbody* body_ = nullptr;  // a sibling: components live as long as their object
};

}  // namespace engine

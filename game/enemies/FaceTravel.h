#pragma once

#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

// Turns the picture on child 0 toward where the body is going, so a chaser faces its way
// instead of sliding sideways. The body itself keeps its own rotation.
class FaceTravel final : public engine::Component {
public:
    float minSpeed = 0.3f;        // world units per second: slower than this keeps the facing
    float turnRate = 540.0f;      // degrees per second

    void onFrame() override;

private:
    // The object's first body, once found: components stay on their object for its life and
    // new ones come after it.
    engine::Rigidbody* body_ = nullptr;
};

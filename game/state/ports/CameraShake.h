#pragma once

#include "engine/core/Sequence.h"

// The main camera's shake, as the world's explosions ask for it without knowing the camera
// rig's class. The caller runs the returned sequence as its own:
//   startSequence(shaker->shake(1.0f));
class CameraShake {
public:
    // Holds the shake up for `duration` seconds of game time.
    virtual engine::Sequence shake(float duration) = 0;

protected:
    ~CameraShake() = default;
};

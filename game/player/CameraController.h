#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/VirtualCamera.h"
#include "game/state/ports/CameraShake.h"

// Sits on the main camera and shakes the view by turning up the virtual camera's noise.
// A shake belongs to whoever runs it (a gun, a grenade, a fuel can), not to the camera.
class CameraController final : public engine::Component, public CameraShake {
public:
    float ShakeDuration = 0.3f;   // not read by the shake: the caller gives the length
    float ShakeAmplitude = 1.2f;  // noise amplitude gain while shaking
    float ShakeFrequency = 2.0f;  // noise frequency gain while shaking
    engine::ComponentRef<engine::VirtualCamera> VirtualCamera;
    engine::NoiseChannel* virtualCameraNoise = nullptr;

    void onStart() override;

    // Holds the gains up for `duration` seconds of game time (summed frame times), then sets
    // the amplitude back to 0. Run it as a sequence of the caller:
    //   startSequence(camera->shake(0.1f));
    engine::Sequence shake(float duration) override;
};

#include "game/player/CameraController.h"

#include "engine/core/Engine.h"

void CameraController::onStart() {
    if (VirtualCamera) virtualCameraNoise = &VirtualCamera->noise();
}

engine::Sequence CameraController::shake(float duration) {
    if (!virtualCameraNoise || !VirtualCamera) co_return;
    // The sequence belongs to the caller and may outlive this camera or its rig: it ends
    // with either of them.
    co_await engine::endWith(gameObject(), VirtualCamera->gameObject());
    engine::Engine& eng = engine();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        virtualCameraNoise->amplitudeGain = ShakeAmplitude;
        virtualCameraNoise->frequencyGain = ShakeFrequency;
        elapsed += eng.time().deltaTime();
        co_await engine::nextFrame();
    }
    virtualCameraNoise->amplitudeGain = 0.0f;
}

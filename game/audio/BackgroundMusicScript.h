#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// For a scene with a music source of its own: starts or stops it once, when the scene
// starts, by the music switch. Later changes of the switch do not reach it.
class BackgroundMusicScript final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> backgroundMusic;

    void onStart() override;
};

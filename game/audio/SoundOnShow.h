#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// Plays `sound` each time its object is shown (becomes active in the scene): a dialog's
// state that has a sound of its own, such as game over.
class SoundOnShow final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> sound;

    void onEnable() override;
};

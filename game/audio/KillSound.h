#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// Plays a death cry whenever the mission's kill count rises: the enemies count their own
// deaths and vanish at once, so the scene listens to the count rather than to them. Several
// kills in one physics step cry once.
class KillSound final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> sound;

    void onStart() override;
    void onPhysicsStep() override;

private:
    int heard_ = 0;
};

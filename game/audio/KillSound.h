#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// Plays a death cry whenever the mission's kill count rises: the enemies count their own
// deaths and vanish at once, so the scene listens to the count rather than to them. Several
// kills in one physics step cry once. The boss's death, told by its object going, has a cry
// of its own.
class KillSound final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> sound;
    engine::ObjectRef boss;                            // optional
    engine::ComponentRef<engine::AudioSource> bossSound;  // optional

    void onStart() override;
    void onPhysicsStep() override;

private:
    int heard_ = 0;
    bool bossThere_ = false;
};

#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// A pickup lying in the mission. It lives 10 s, blinks out, and when the player takes it
// vanishes at once while its sound plays. What it gives is decided by the taker from the tag.
class ItemScript final : public engine::Component {
public:
    // Played when taken; optional.
    engine::ComponentRef<engine::AudioSource> sound;

    // Seconds a pickup lies before it blinks out; seconds a taken one lingers for its sound.
    static constexpr float kLife = 10.0f;
    static constexpr float kTakenLinger = 2.0f;

    void onStart() override;

    // Takes the pickup out of play. True only the first time: the effect applies once even
    // when two of the taker's colliders touch it in the same step.
    bool eat();

private:
    // The untaken pickup's life: kLife seconds, then the blink-out. Runs on after eat();
    // whichever of it and waitDestroy ends first removes the object.
    engine::Sequence wait();
    engine::Sequence waitDestroy();

    bool eaten_ = false;
};

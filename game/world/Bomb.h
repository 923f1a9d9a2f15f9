#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"

// A thrown grenade's fuse. Two seconds (game time) after it enters the scene it bursts:
// sound, sprite and collider gone, the explosion and what stays behind copied in, the
// camera shaken, and a blast of 4 units dealing 3. The spent grenade goes 2 s later.
class Bomb final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> sound;  // the explosion
    engine::TemplatePtr explosive;                     // the explosion effect
    const int rangeExplosive = 4;                      // world units
    engine::Rigidbody* rig2d = nullptr;
    engine::TemplatePtr afterExplosive;                // what stays behind
    engine::ComponentRef<engine::AudioSource> thrownSound;

    static constexpr float kFuse = 2.0f;
    static constexpr int kDamage = 3;
    static constexpr float kSpentLinger = 2.0f;

    void onStart() override;
    void damage();

private:
    engine::Sequence _explosive();
};

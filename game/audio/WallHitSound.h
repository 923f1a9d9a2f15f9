#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/audio/AudioManager.h"

// On a wall: a bullet striking it plays the bullet-and-wall effect of the scene's
// AudioManager, so a shot that misses is heard to land.
class WallHitSound final : public engine::Component {
public:
    engine::ComponentRef<AudioManager> audioManager;

    void onTriggerBegin(engine::Collider& other) override;
};

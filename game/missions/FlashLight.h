#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class QuestDialog;

// A flashlight lying in the scene (trigger box collider). Taking it turns the survivor's light
// on and removes the dark wall (the object named "wall_search_light").
class FlashLight final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> sound;
    engine::ComponentRef<QuestDialog> questDialog;

    void onTriggerBegin(engine::Collider& other) override;
};

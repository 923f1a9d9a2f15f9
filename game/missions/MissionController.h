#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// Keeps the objective label of a mission up to date; in mission 1 it reveals the safe zone
// once `quest` zombies are dead. Resets the mission's kill and coin counters when loaded.
class MissionController final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> missionCompleteSound;
    engine::ObjectRef safeZone;  // hidden until the kill target is met
    int quest = 0;               // the kill target of the objective
    engine::ObjectRef txtQuest;  // carries the objective label

    void onLoad() override;
    void onStart() override;
    // The objective update: the label is rewritten every step, the safe zone shown every step
    // once the target is met.
    void onPhysicsStep() override;

    // Plays the sound once and stops the objective updates. No game code calls it.
    void missionComplete();

private:
    void setLabel(const std::string& text);

    bool isMissonComplete = false;
};

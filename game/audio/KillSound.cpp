#include "game/audio/KillSound.h"

#include "game/state/KEY.h"

void KillSound::onStart() { heard_ = KEY::enemyKilledInCurrentMission; }

void KillSound::onPhysicsStep() {
    const int kills = KEY::enemyKilledInCurrentMission;
    // A count set back (a new mission) is no death.
    if (kills > heard_)
        if (engine::AudioSource* s = sound.get()) s->play();
    heard_ = kills;
}

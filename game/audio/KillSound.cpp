#include "game/audio/KillSound.h"

#include "engine/core/GameObject.h"
#include "game/state/KEY.h"

namespace {

// Destroyed objects linger to the end of the frame: one on its way out is gone already.
bool alive(const engine::ObjectRef& o) { return o && !o->destroyPending() && !o->isDestroyed(); }

}  // namespace

void KillSound::onStart() {
    heard_ = KEY::enemyKilledInCurrentMission;
    bossThere_ = alive(boss);
}

void KillSound::onPhysicsStep() {
    const int kills = KEY::enemyKilledInCurrentMission;
    const bool bossGone = bossThere_ && !alive(boss);
    bossThere_ = alive(boss);
    // A count set back (a new mission) is no death.
    if (kills > heard_) {
        engine::AudioSource* s = bossGone && bossSound ? bossSound.get() : sound.get();
        if (s) s->play();
    }
    heard_ = kills;
}

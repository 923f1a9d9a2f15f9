/*
 * Answers a collider tagged "bullet" with a sound; without an AudioManager the hit stays silent.
 */
#include "game/audio/WallHitSound.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void WallHitSound::onTriggerBegin(engine::Collider& other) {
    if (!other.gameObject().compareTag("bullet")) return;
    if (AudioManager* a = audioManager.get()) a->playBulletAndWall();
}

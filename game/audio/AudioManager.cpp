/*
 * Swaps the wanted clip into the object's audio source and starts it; onStart must have found that
 * source before an effect is requested.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/GameObject.h"

void AudioManager::onStart() { audioSource = gameObject().getComponent<engine::AudioSource>(); }

void AudioManager::playNow(size_t index) {
    // The lookup is range-checked: a list too short throws here, before the source is touched.
    audioSource->setClip(audioClips.at(index));
    audioSource->play();
}

void AudioManager::playUnbox() {
    audioSource->setClip(audioClips.at(0));
    startSequence(play());
}

engine::Sequence AudioManager::play() {
    co_await engine::wait(kUnboxDelay);
    audioSource->play();
}

void AudioManager::playHandGunReload() { playNow(1); }
void AudioManager::playBulletAndWall() { playNow(2); }
void AudioManager::playGunEmpty() { playNow(3); }
void AudioManager::playHpRestore() { playNow(4); }
void AudioManager::playHurt() { playNow(5); }
void AudioManager::playExplosion() { playNow(6); }
void AudioManager::playCoin() { playNow(7); }

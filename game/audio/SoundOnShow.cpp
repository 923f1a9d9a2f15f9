/*
 * Starts the sound from onEnable; without a source nothing happens.
 */
#include "game/audio/SoundOnShow.h"

void SoundOnShow::onEnable() {
    if (engine::AudioSource* s = sound.get()) s->play();
}

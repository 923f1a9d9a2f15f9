/*
 * Playback state here is a flag and a playhead, which play, stop and setClip set and
 * Audio::advance moves on. A source joins the service's list at its first successful lookup and
 * leaves it when destroyed; the service nulls audio_ if it goes first.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::AudioSource(AudioClipPtr clip, float volume) : clip_(std::move(clip)) { setVolume(volume); }

AudioSource::~AudioSource() {
    if (audio_) audio_->remove(this);
}

Audio* AudioSource::audio() {
    if (!audio_) {
        audio_ = engine().find<Audio>();
        if (audio_) audio_->add(this);
    }
    return audio_;
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    position_ = 0;
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::play() {
    if (!clip_) return;
    // Called only to register: advance walks the service's list, so an unlisted source would never
    // move.
    audio();
    playing_ = true;
    position_ = 0;
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0;
}

bool AudioSource::isHeld() const { return playing_ && audio_ && audio_->paused() && !ignoreListenerPause; }

double AudioSource::positionSeconds() const {
    if (!clip_ || clip_->sampleRate <= 0) return 0.0;
    // Dividing by 2^32 keeps the fraction: 22050 << 32 at 44100 Hz gives 0.5.
    return static_cast<double>(position_) / 4294967296.0 / clip_->sampleRate;
}

void AudioSource::onLoad() {
    audio();
    if (playOnLoad) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine

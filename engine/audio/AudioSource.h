#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;

// A sound source on a scene object: plays one clip at a time. Its state is advanced by the
// engine's Audio service in real time (a time scale of 0 does not hold it; the global sound
// pause does, unless `ignoreListenerPause` is set). Without an Audio service the source
// keeps its flags but never advances.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipPtr clip, float volume = 1.0f);
    ~AudioSource() override;

    // Giving the source another clip stops what it plays; the same clip changes nothing.
    void setClip(AudioClipPtr clip);
    const AudioClipPtr& clip() const { return clip_; }

    // 0 (silent) to 1 (the clip as it is); values outside are clamped.
    void setVolume(float volume);
    float volume() const { return volume_; }

    // Starts over from the clip's beginning when it ends, until stopped.
    bool loop = false;
    // Keeps playing through the global sound pause (music, dialog clicks).
    bool ignoreListenerPause = false;
    // Plays as soon as the object loads (an effect template that sounds when copied in).
    bool playOnLoad = false;

    // Plays the clip from its start, cutting off what was playing. Without a clip it does
    // nothing. Under the global sound pause a source without the ignore flag starts held.
    void play();
    void stop();
    // True from play until the clip ends or stop; stays true while the global pause holds it.
    bool isPlaying() const { return playing_; }
    // Playing, but held by the global sound pause.
    bool isHeld() const;
    // Position in samples of the clip.
    int64_t positionSamples() const { return static_cast<int64_t>(position_ >> 32); }
    // Position in seconds of the clip.
    double positionSeconds() const;

    void onLoad() override;
    // A disabled source, or one on an object switched off, falls silent (like a stop).
    void onDisable() override;

private:
    friend class Audio;
    Audio* audio();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    bool playing_ = false;
    uint64_t position_ = 0;  // 32.32 fixed point, in samples of the clip
    Audio* audio_ = nullptr;
};

}  // namespace engine

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/content/Painter.h"

namespace content {

// A small additive synthesiser for effects and songs: layers of oscillators or noise, each
// with a pitch sweep, an optional filter and an envelope, summed into one float buffer.
class Synth {
public:
    static constexpr int kRate = engine::AudioClip::kDefaultSampleRate;

    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    enum class Filter { None, Lowpass, Bandpass, Highpass };

    struct Layer {
        float start = 0;          // seconds
        float length = 0.2f;      // seconds
        Wave wave = Wave::Sine;
        float f0 = 440;           // Hz at the start
        float f1 = -1;            // Hz at the end (exponential glide); -1 keeps f0
        float amp = 0.5f;
        float attack = 0.003f;    // seconds to full level
        float decay = 0;          // time constant of the exponential fall, seconds; 0 holds
        float release = 0.01f;    // seconds of fade at the end
        float vibRate = 0;        // Hz
        float vibDepth = 0;       // fraction of the pitch
        float duty = 0.5f;        // square waves
        Filter filter = Filter::None;
        float cut0 = 1000;        // Hz at the start
        float cut1 = -1;          // Hz at the end; -1 keeps cut0
        float q = 0.7f;
        // Vowel-like resonances (Hz) for groans; zero entries are skipped. Scaled from 1 to
        // `formantGlide` over the layer.
        std::array<float, 3> formants{0, 0, 0};
        float formantGlide = 1;
    };

    Synth(float seconds, uint64_t seed) : buffer_(static_cast<size_t>(seconds * kRate) + 1, 0.0f), rng_(seed) {}

    void add(const Layer& layer);
    // A burst of `count` short clicks spread over [start, start + spread): crackle, debris.
    void crackle(float start, float spread, int count, float amp, float cutoff);

    std::vector<float>& samples() { return buffer_; }
    Rng& rng() { return rng_; }

private:
    std::vector<float> buffer_;
    Rng rng_;
};

// For the calling thread: once `*stop` is set, every layer added is skipped, so a sound no
// longer wanted (the game is closing while a song is being made) comes out silent, at once.
// Null (the default) never stops.
void stopSynthWhen(const std::atomic<bool>* stop);

// A finished effect: trimmed of trailing silence, faded at both ends so it starts and ends
// without a click, peak set to `peak` of full scale.
engine::AudioClip finishEffect(std::vector<float> samples, float peak = 0.8f);
// A finished loop: the part past `loopSeconds` (the tails of the last notes) is folded onto
// the start, so the end runs into the beginning without a seam.
engine::AudioClip finishLoop(std::vector<float> samples, float loopSeconds, float peak = 0.7f);
// The length in frames of the loop finishLoop makes.
size_t loopFrames(float loopSeconds);

}  // namespace content

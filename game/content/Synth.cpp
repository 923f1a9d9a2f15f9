/*
 * Renders sounds as sums of layers and turns the result into 16-bit clips. Synth::add mixes one
 * layer sample by sample into the float buffer: oscillator or noise, then filter, then envelope.
 * crackle builds random noise layers and hands them to add. Once the layers are in, finishEffect
 * or finishLoop shapes the samples, and both end in toClip, which sets the level. Noise and
 * crackle draw from the same generator, so the order of calls changes the sound a seed gives.
 */
#include "game/content/Synth.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// State-variable filter in the trapezoidal form: stable at every cutoff and Q, so a sweep
// into the treble cannot blow up. One structure gives low, band and high pass.
struct Svf {
    // The filter's memory from one sample to the next, so a separate stream of samples needs its
    // own Svf.
    float ic1 = 0, ic2 = 0;
    float lastCutoff = -1, lastQ = -1, a1 = 0, a2 = 0, a3 = 0, k = 0;
    float step(float in, float cutoff, float q, Synth::Filter mode) {
        // tan is costly, so the coefficients are worked out only on a change; the -1 start values
        // force it on the first step.
        if (cutoff != lastCutoff || q != lastQ) {
            lastCutoff = cutoff, lastQ = q;
            // tan grows without bound towards half the sample rate, hence the ceiling at 0.45 of
            // it.
            const float fc = std::clamp(cutoff, 20.0f, 0.45f * Synth::kRate);
            const float g = static_cast<float>(std::tan(3.14159265358979 * fc / Synth::kRate));
            k = 1.0f / std::max(q, 0.3f);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const float v3 = in - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
            case Synth::Filter::Lowpass: return v2;
            case Synth::Filter::Bandpass: return v1;
            case Synth::Filter::Highpass: return in - k * v1 - v2;
            default: return in;
        }
    }
};

// Exponential glide: equal steps of t give equal pitch ratios. From 440 to 880, t = 0.5 gives
// about 622, not 660. A negative b means no glide; for a real glide a must not be 0, as it
// divides.
float glide(float a, float b, float t) { return b < 0 || b == a ? a : a * std::pow(b / a, t); }

thread_local const std::atomic<bool>* stopFlag = nullptr;

}  // namespace

// Only the pointer is kept, so the flag must outlive its use here or be replaced by null.
void stopSynthWhen(const std::atomic<bool>* stop) { stopFlag = stop; }

void Synth::add(const Layer& l) {
    if (stopFlag && stopFlag->load(std::memory_order_relaxed)) return;
    const int first = static_cast<int>(l.start * kRate);
    const int count = static_cast<int>(l.length * kRate);
    double phase = 0;
    Svf filter;
    Svf formant[3];
    float cutoff = l.cut0, formantScale = 1;
    for (int i = 0; i < count; ++i) {
        // A negative index turns into a huge size_t, so a layer whose first index is below 0 is
        // dropped whole, while one that runs past the end is cut there.
        const size_t at = static_cast<size_t>(first + i);
        if (at >= buffer_.size()) break;
        const float t = static_cast<float>(i) / kRate;
        const float u = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
        // Filter sweeps move in steps of 32 samples: inaudible, and far cheaper.
        if (i % 32 == 0) {
            cutoff = glide(l.cut0, l.cut1, u);
            formantScale = glide(1.0f, l.formantGlide, u);
        }
        float freq = glide(l.f0, l.f1, u);
        if (l.vibDepth > 0) freq *= 1 + l.vibDepth * static_cast<float>(std::sin(kTwoPi * l.vibRate * t));
        // Summing the steps keeps the wave continuous while the pitch moves; freq * t would jump.
        phase += freq / kRate;
        // Kept in [0, 1): one step is under a cycle, so taking the whole part off is needed
        // only past 1 (the same subtraction floor() would give, without the call).
        if (phase >= 1.0 || phase < 0.0) phase -= std::floor(phase);
        const float p = static_cast<float>(phase);
        float v = 0;
        switch (l.wave) {
            case Wave::Sine: v = static_cast<float>(std::sin(kTwoPi * p)); break;
            case Wave::Square: v = p < l.duty ? 1.0f : -1.0f; break;
            case Wave::Saw: v = 2 * p - 1; break;
            case Wave::Triangle: v = 4 * std::fabs(p - 0.5f) - 1; break;
            case Wave::Noise: v = rng_.uniform() * 2 - 1; break;
        }
        // The first formant switches the bank on, and the bank replaces the layer's own filter.
        if (l.formants[0] > 0) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                if (l.formants[k] > 0) sum += formant[k].step(v, l.formants[k] * formantScale, 6.0f, Filter::Bandpass) / (1 + k);
            v = sum;
        } else if (l.filter != Filter::None) {
            v = filter.step(v, cutoff, l.q, l.filter);
        }
        float env = l.attack > 0 ? std::min(1.0f, t / l.attack) : 1.0f;
        if (l.decay > 0) env *= std::exp(-t / l.decay);
        const float left = l.length - t;
        if (l.release > 0 && left < l.release) env *= std::max(0.0f, left / l.release);
        buffer_[at] += v * env * l.amp;
    }
}

void Synth::crackle(float start, float spread, int count, float amp, float cutoff) {
    for (int k = 0; k < count; ++k) {
        Layer l;
        l.start = start + rng_.uniform() * spread;
        l.length = 0.012f + rng_.uniform() * 0.02f;
        l.wave = Wave::Noise;
        l.amp = amp * (0.4f + 0.6f * rng_.uniform());
        l.attack = 0.0005f;
        l.decay = 0.006f;
        l.release = 0.003f;
        l.filter = Filter::Bandpass;
        l.cut0 = cutoff * (0.6f + 0.8f * rng_.uniform());
        l.q = 2;
        add(l);
    }
}

namespace {

engine::AudioClip toClip(const std::vector<float>& s, float peak) {
    float max = 0;
    for (float v : s) max = std::max(max, std::fabs(v));
    const float gain = max > 0 ? peak / max : 0.0f;
    engine::AudioClip clip;
    clip.sampleRate = Synth::kRate;
    clip.samples.reserve(s.size());
    for (float v : s) clip.samples.push_back(static_cast<int16_t>(std::lrint(std::clamp(v * gain, -1.0f, 1.0f) * 32767)));
    return clip;
}

}  // namespace

engine::AudioClip finishEffect(std::vector<float> s, float peak) {
    float max = 0;
    for (float v : s) max = std::max(max, std::fabs(v));
    // Trim what is quieter than -60 dB of the peak at the end.
    size_t end = s.size();
    while (end > 1 && std::fabs(s[end - 1]) < max * 0.001f) --end;
    // Leaves up to 10 ms after the last loud sample, so the 8 ms fade-out falls on the quiet tail.
    // An all-zero buffer is not trimmed, as nothing is below a limit of 0.
    s.resize(std::min(s.size(), end + static_cast<size_t>(0.01f * Synth::kRate)));
    const size_t fadeIn = static_cast<size_t>(0.002f * Synth::kRate), fadeOut = static_cast<size_t>(0.008f * Synth::kRate);
    for (size_t i = 0; i < fadeIn && i < s.size(); ++i) s[i] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < fadeOut && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
    return toClip(s, peak);
}

size_t loopFrames(float loopSeconds) { return static_cast<size_t>(loopSeconds * Synth::kRate); }

engine::AudioClip finishLoop(std::vector<float> s, float loopSeconds, float peak) {
    const size_t n = loopFrames(loopSeconds);
    // The modulo folds a tail longer than the loop round more than once. n must not be 0 here.
    for (size_t i = n; i < s.size(); ++i) s[i % n] += s[i];
    s.resize(n);
    return toClip(s, peak);
}

}  // namespace content

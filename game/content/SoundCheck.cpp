/*
 * Measures one audio clip and turns the figures into readable complaints. checkClip calls measure
 * once, then compares its numbers with fixed limits, some common to both kinds of clip and the
 * rest for a song or an effect. Neither keeps any state. An empty clip keeps the default of -200
 * dB and zero seconds, so it is reported as too quiet and too short.
 */
#include "game/content/SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content {

namespace {
// Silence has no logarithm, so zero maps to a floor of -200 dB; half of full scale gives about -6.
double db(double v) { return v > 0 ? 20 * std::log10(v) : -200.0; }
std::string fmt(const char* f, double v) {
    char b[96];
    std::snprintf(b, sizeof b, f, v);
    return b;
}
}  // namespace

ClipStats measure(const engine::AudioClip& clip) {
    ClipStats s;
    const auto& x = clip.samples;
    if (x.empty() || clip.sampleRate <= 0) return s;
    s.seconds = clip.duration();
    double peak = 0, sum = 0;
    long onset = -1;
    for (size_t i = 0; i < x.size(); ++i) {
        const double v = std::fabs(x[i] / 32768.0);
        peak = std::max(peak, v);
        sum += v * v;
        // 0.0316 is -30 dB as a fraction of full scale.
        if (onset < 0 && v > 0.0316) onset = static_cast<long>(i);
        if (i > 0) s.largestStep = std::max(s.largestStep, std::fabs((x[i] - x[i - 1]) / 32768.0));
    }
    s.peakDb = db(peak);
    s.rmsDb = db(std::sqrt(sum / x.size()));
    s.startDb = db(std::fabs(x.front() / 32768.0));
    s.endDb = db(std::fabs(x.back() / 32768.0));
    // A clip that never passes the threshold counts its whole length as delay.
    s.onsetMs = onset < 0 ? s.seconds * 1000 : onset * 1000.0 / clip.sampleRate;
    s.seamJump = std::fabs((x.back() - x.front()) / 32768.0);
    return s;
}

std::vector<std::string> checkClip(const engine::AudioClip& clip, bool song) {
    std::vector<std::string> problems;
    const ClipStats s = measure(clip);
    if (s.peakDb > -0.5) problems.push_back(fmt("peak %.1f dB touches full scale", s.peakDb));
    if (s.peakDb < -12) problems.push_back(fmt("peak %.1f dB is too quiet", s.peakDb));
    if (song) {
        if (s.seconds < 8) problems.push_back(fmt("a song of %.1f s is too short to loop", s.seconds));
        // The clip's own roughest step sets the limit, so harsh music may have a harsher seam.
        if (s.seamJump > s.largestStep) problems.push_back(fmt("the loop seam jumps by %.3f of full scale", s.seamJump));
    } else {
        if (s.seconds < 0.03 || s.seconds > 3.5) problems.push_back(fmt("length %.2f s is outside 0.03 to 3.5 s", s.seconds));
        if (s.startDb > -50) problems.push_back(fmt("starts at %.1f dB, not in silence", s.startDb));
        if (s.endDb > -50) problems.push_back(fmt("ends at %.1f dB, not in silence", s.endDb));
        if (s.onsetMs > 30) problems.push_back(fmt("is first heard after %.0f ms", s.onsetMs));
    }
    return problems;
}

}  // namespace content

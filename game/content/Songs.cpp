// The songs of the music list: loops of eight bars that differ in tempo, key and mood, so
// the random order of the music list is heard as a change.
#include <cmath>

#include "game/content/Generators.h"
#include "game/content/Synth.h"

namespace content::detail {

namespace {

using W = Synth::Wave;
using F = Synth::Filter;
using L = Synth::Layer;

float midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Seconds of a loop of `bars` bars of four beats: the length of the song is known before
// a note of it is made.
float loopSeconds(float bpm, float bars) {
    const float beat = 60 / bpm;
    return bars * 4 * beat;
}

struct Band {
    Synth& s;
    float beat;  // seconds a beat

    void kick(float at, float amp) {
        L l;
        l.start = at, l.length = 0.3f, l.wave = W::Sine, l.f0 = 130, l.f1 = 42, l.amp = amp, l.decay = 0.12f;
        l.attack = 0.001f;
        s.add(l);
    }
    void snare(float at, float amp) {
        L n;
        n.start = at, n.length = 0.22f, n.wave = W::Noise, n.amp = amp, n.decay = 0.06f, n.attack = 0.001f;
        n.filter = F::Bandpass, n.cut0 = 2200, n.q = 0.8f;
        s.add(n);
        L t;
        t.start = at, t.length = 0.1f, t.wave = W::Triangle, t.f0 = 200, t.f1 = 150, t.amp = amp * 0.5f, t.decay = 0.04f;
        s.add(t);
    }
    void hat(float at, float amp) {
        L n;
        n.start = at, n.length = 0.05f, n.wave = W::Noise, n.amp = amp, n.decay = 0.015f, n.attack = 0.0005f;
        n.filter = F::Highpass, n.cut0 = 8000;
        s.add(n);
    }
    void note(float at, float beats, int pitch, W wave, float amp, float cutoff, float attack = 0.005f, float decay = 0,
              float vib = 0) {
        L l;
        l.start = at, l.length = beats * beat, l.wave = wave, l.f0 = midi(pitch), l.amp = amp, l.attack = attack;
        l.decay = decay, l.release = std::min(0.08f, l.length * 0.3f), l.duty = 0.35f;
        l.filter = F::Lowpass, l.cut0 = cutoff, l.q = 1.0f;
        l.vibRate = 5, l.vibDepth = vib;
        s.add(l);
    }
    void pad(float at, float beats, const std::vector<int>& chord, float amp) {
        for (int p : chord)
            for (float detune : {-0.08f, 0.08f}) {
                L l;
                l.start = at, l.length = beats * beat + 0.4f, l.wave = W::Saw, l.f0 = midi(p) * std::pow(2.0f, detune / 12);
                l.amp = amp, l.attack = beat * 0.8f, l.release = 0.5f, l.filter = F::Lowpass, l.cut0 = 900, l.cut1 = 1400;
                s.add(l);
            }
    }
};

// Slow and uneasy, in A minor: pads, a plucked arpeggio and a soft heartbeat of a kick.
engine::AudioClip streets() {
    const float bpm = 84, beat = 60 / bpm, bars = 8, loop = loopSeconds(bpm, bars);
    Synth s(loop + 3, 71);
    Band b{s, beat};
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    for (int bar = 0; bar < bars; ++bar) {
        const float t = bar * 4 * beat;
        const auto& ch = chords[bar % 4];
        b.pad(t, 4, ch, 0.06f);
        b.note(t, 4, ch[0] - 12, W::Triangle, 0.35f, 600, 0.01f, 1.2f);
        const int arp[] = {0, 1, 2, 1, 2, 0, 1, 2};
        for (int k = 0; k < 8; ++k) b.note(t + k * beat / 2, 0.5f, ch[arp[k]] + 12 + (k == 4 ? 12 : 0), W::Triangle, 0.16f, 3000, 0.002f, 0.25f);
        b.kick(t, 0.5f);
        b.kick(t + 2 * beat + beat * 0.25f, 0.3f);
        for (int k = 0; k < 4; ++k) b.hat(t + k * beat + beat / 2, 0.05f);
    }
    // A lonely whistle over the second half.
    const int melody[] = {76, 74, 72, 71, 72, 69, 71, 68};
    for (int k = 0; k < 8; ++k) b.note(loop / 2 + k * 2 * beat, 1.8f, melody[k], W::Sine, 0.12f, 4000, 0.08f, 0, 0.008f);
    return finishLoop(std::move(s.samples()), loop);
}

// Fast and driving, in D minor: four-on-the-floor, a pulsing bass and a square-wave riff.
engine::AudioClip horde() {
    const float bpm = 140, beat = 60 / bpm, bars = 8, loop = loopSeconds(bpm, bars);
    Synth s(loop + 2, 72);
    Band b{s, beat};
    const int roots[] = {38, 34, 41, 36};  // D, Bb, F, C
    const int riff[] = {62, 65, 69, 65, 67, 65, 64, 60};
    for (int bar = 0; bar < bars; ++bar) {
        const float t = bar * 4 * beat;
        const int root = roots[bar % 4];
        for (int k = 0; k < 4; ++k) b.kick(t + k * beat, 0.7f);
        b.snare(t + beat, 0.35f);
        b.snare(t + 3 * beat, 0.35f);
        for (int k = 0; k < 8; ++k) {
            b.hat(t + k * beat / 2 + beat / 4, 0.07f);
            b.note(t + k * beat / 2, 0.45f, root + (k % 4 == 3 ? 12 : 0), W::Saw, 0.22f, 700, 0.003f, 0.12f);
        }
        if (bar >= 2) {
            for (int k = 0; k < 8; ++k) {
                const int shift = (bar % 4 == 1) ? -4 : (bar % 4 == 2 ? 3 : (bar % 4 == 3 ? -2 : 0));
                b.note(t + k * beat / 2, 0.4f, riff[k] + shift, W::Square, 0.07f, 2500, 0.003f, 0.15f);
            }
        }
    }
    return finishLoop(std::move(s.samples()), loop);
}

// Mid-tempo and heavy, in E minor: half-time drums, a low power-chord drone and a sighing lead.
engine::AudioClip lastStand() {
    const float bpm = 108, beat = 60 / bpm, bars = 8, loop = loopSeconds(bpm, bars);
    Synth s(loop + 3, 73);
    Band b{s, beat};
    const int roots[] = {40, 36, 38, 35};  // E, C, D, B
    const int lead[] = {71, 72, 74, 71, 69, 67, 66, 67};
    for (int bar = 0; bar < bars; ++bar) {
        const float t = bar * 4 * beat;
        const int root = roots[bar % 4];
        b.kick(t, 0.8f);
        b.kick(t + 1.5f * beat, 0.5f);
        b.snare(t + 2 * beat, 0.45f);
        b.kick(t + 3.5f * beat, 0.4f);
        for (int k = 0; k < 4; ++k) b.hat(t + k * beat, 0.06f);
        for (int p : {root, root + 7, root + 12}) b.note(t, 4, p, W::Saw, 0.09f, 500, 0.02f, 2.5f);
        b.note(t + 3 * beat, 1, root + 12, W::Saw, 0.1f, 900, 0.005f, 0.2f);
        if (bar % 2 == 1) b.note(t, 3.5f, lead[bar] + 12, W::Triangle, 0.12f, 3000, 0.05f, 0, 0.01f);
        else b.note(t + beat, 2.5f, lead[bar], W::Square, 0.05f, 1800, 0.04f, 0, 0.006f);
    }
    return finishLoop(std::move(s.samples()), loop);
}

}  // namespace

void addSongs(std::vector<SoundDef>& out) {
    out.push_back({"song_streets", "song: slow, uneasy (A minor, 84 beats a minute)", [] { return streets(); }, true,
                   loopFrames(loopSeconds(84, 8))});
    out.push_back({"song_horde", "song: fast, driving (D minor, 140 beats a minute)", [] { return horde(); }, true,
                   loopFrames(loopSeconds(140, 8))});
    out.push_back({"song_last_stand", "song: heavy, half-time (E minor, 108 beats a minute)", [] { return lastStand(); },
                   true, loopFrames(loopSeconds(108, 8))});
}

}  // namespace content::detail

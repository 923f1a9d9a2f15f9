// Sound effects. Each starts at once (no silent lead-in), is short, and is built from a few
// layers so that sounds that can be heard together (the three guns, the pickups) differ in
// pitch, length and colour.
#include <cmath>

#include "game/content/Generators.h"
#include "game/content/Synth.h"

namespace content::detail {

namespace {

using W = Synth::Wave;
using F = Synth::Filter;
using L = Synth::Layer;

// Builds one noise layer with a fixed attack of 0.001, so bangs and clicks start almost at once;
// callers that want a swell overwrite the attack afterwards. A cut1 of -1 cannot be a real cutoff
// and stands for no second value.
L noise(float start, float length, float amp, float decay, F filter, float cut0, float cut1 = -1, float q = 0.7f) {
    L l;
    l.start = start, l.length = length, l.wave = W::Noise, l.amp = amp, l.decay = decay;
    l.filter = filter, l.cut0 = cut0, l.cut1 = cut1, l.q = q, l.attack = 0.001f;
    return l;
}

// Builds one pitched layer that runs from f0 to f1. Calls that hold a steady note pass -1 as f1.
// Attack, release, vibrato and filter keep the Layer defaults until the caller sets them.
L tone(float start, float length, W wave, float f0, float f1, float amp, float decay) {
    L l;
    l.start = start, l.length = length, l.wave = wave, l.f0 = f0, l.f1 = f1, l.amp = amp, l.decay = decay;
    return l;
}

// Takes the layer by value and returns the changed copy, so the caller's own layer stays
// unfiltered.
L filtered(L l, F filter, float cut0, float cut1 = -1, float q = 0.7f) {
    l.filter = filter, l.cut0 = cut0, l.cut1 = cut1, l.q = q;
    return l;
}

// A metallic click: a very short bright noise tick and a ringing partial.
void click(Synth& s, float at, float pitch, float amp) {
    // The tick is centred an octave above the partial: a pitch of 1900 gives noise around 3800 and
    // a sine falling from 1900 to 1843. The partial lasts twice as long at 35% of the amplitude,
    // which leaves a faint ring after the tick.
    s.add(noise(at, 0.03f, amp, 0.006f, F::Bandpass, pitch * 2, -1, 3));
    s.add(tone(at, 0.06f, W::Sine, pitch, pitch * 0.97f, amp * 0.35f, 0.015f));
}

// Equal temperament from note 69 at 440 Hz, where 12 notes double the frequency: note 81 gives 880
// and note 60 about 261.6.
float midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Index 0 is the pistol and 1 the shotgun; every other value falls through to the rifle. The index
// also shifts the seed, so each gun draws its own noise.
engine::AudioClip shot(int gun) {
    Synth s(1.0f, 10 + gun);
    if (gun == 0) {  // pistol: a short bright crack
        s.add(noise(0, 0.22f, 1.0f, 0.045f, F::Lowpass, 6000, 900));
        s.add(tone(0, 0.16f, W::Sine, 190, 60, 0.9f, 0.05f));
        s.add(noise(0, 0.02f, 0.6f, 0.004f, F::Highpass, 3000));
    } else if (gun == 1) {  // shotgun: a heavy boom with a long tail
        s.add(noise(0, 0.6f, 1.0f, 0.12f, F::Lowpass, 3500, 350));
        s.add(tone(0, 0.35f, W::Sine, 110, 38, 1.0f, 0.1f));
        s.add(noise(0.0f, 0.05f, 0.5f, 0.012f, F::Bandpass, 1200, -1, 1.5f));
        s.crackle(0.03f, 0.12f, 6, 0.25f, 2500);
    } else {  // rifle: a sharp high snap and a ringing echo
        s.add(noise(0, 0.05f, 1.0f, 0.01f, F::Highpass, 2500));
        s.add(noise(0, 0.4f, 0.7f, 0.08f, F::Bandpass, 2200, 700, 1.2f));
        s.add(tone(0, 0.2f, W::Sine, 260, 90, 0.6f, 0.04f));
        // The echo is a second noise that starts 0.09 after the shot, quieter and with its highs
        // cut, while the main ring is still fading.
        s.add(noise(0.09f, 0.3f, 0.18f, 0.08f, F::Lowpass, 1800, 600));
    }
    // The samples are handed over as an rvalue, so the Synth is spent here and no layer may be
    // added afterwards. The other makers end the same way.
    return finishEffect(std::move(s.samples()));
}

// Each reload alternates clicks, for parts that meet, with filtered noise, for parts that slide.
// The start times carry the rhythm, so moving a click means moving the slide that leads up to it.
// Gun indices work as in shot.
engine::AudioClip reload(int gun) {
    Synth s(1.2f, 20 + gun);
    if (gun == 0) {  // magazine out, in, slide
        click(s, 0.0f, 1900, 0.7f);
        s.add(noise(0.12f, 0.12f, 0.25f, 0.05f, F::Bandpass, 3000, 1500, 1.2f));
        click(s, 0.3f, 1500, 0.9f);
        s.add(noise(0.45f, 0.09f, 0.3f, 0.03f, F::Bandpass, 4000, 2500, 1.2f));
        click(s, 0.55f, 2300, 1.0f);
    } else if (gun == 1) {  // a shell in, then the pump back and forth
        // The pump's two slides mirror each other: the first sweeps its band from 900 to 1600, the
        // second from 1600 back to 900, so the ear hears a motion and its return.
        click(s, 0.0f, 1100, 0.7f);
        s.add(noise(0.25f, 0.12f, 0.6f, 0.05f, F::Bandpass, 900, 1600, 1.5f));
        click(s, 0.36f, 700, 1.0f);
        s.add(noise(0.46f, 0.1f, 0.6f, 0.04f, F::Bandpass, 1600, 900, 1.5f));
        click(s, 0.55f, 900, 1.0f);
    } else {  // bolt up, back, forward, down
        click(s, 0.0f, 2600, 0.8f);
        s.add(noise(0.08f, 0.14f, 0.35f, 0.06f, F::Bandpass, 2500, 3500, 1.5f));
        click(s, 0.24f, 2000, 0.9f);
        s.add(noise(0.36f, 0.12f, 0.35f, 0.05f, F::Bandpass, 3500, 2500, 1.5f));
        click(s, 0.5f, 2400, 1.0f);
        click(s, 0.62f, 1700, 0.8f);
    }
    return finishEffect(std::move(s.samples()), 0.7f);
}

// A voice-like cry: a buzzing source through vowel resonances.
void voice(Synth& s, float start, float length, float f0, float f1, float amp, std::array<float, 3> formants,
           float formantGlide, float vib = 0.02f) {
    // The saw gets a decay of 0 and is shaped by its attack and release instead. The release is
    // 40% of the length, so a cry of 1.0 fades over its last 0.4.
    L l = tone(start, length, W::Saw, f0, f1, amp, 0);
    l.attack = 0.03f;
    l.release = length * 0.4f;
    l.vibRate = 5.5f;
    l.vibDepth = vib;
    l.formants = formants;
    l.formantGlide = formantGlide;
    s.add(l);
    // A little breath at 12% of the voice's amplitude, centred on twice the first formant: 840 for
    // a formant of 420.
    s.add(noise(start, length, amp * 0.12f, 0, F::Bandpass, formants[0] * 2, -1, 1.0f));
}

// The variant indexes both tables unchecked, so it must be 0, 1 or 2. A new variant needs an entry
// in each table and a higher loop limit in addSounds.
engine::AudioClip groan(int variant) {
    Synth s(2.0f, 40 + variant);
    const float base[] = {92, 78, 105};
    const float len[] = {1.2f, 1.5f, 1.0f};
    voice(s, 0, len[variant], base[variant], base[variant] * 0.75f, 1.0f, {420, 900, 2300}, 0.8f, 0.05f);
    // A second, weaker throat, 1% sharp and 0.05 late, roughens the first. For variant 0 the pair
    // starts at 92 and 92.9 and drifts apart to 69 and 64.4; the second ends at 1.01, before the
    // first ends at 1.2.
    voice(s, 0.05f, len[variant] * 0.8f, base[variant] * 1.01f, base[variant] * 0.7f, 0.5f, {520, 1100, 0}, 0.75f, 0.06f);
    return finishEffect(std::move(s.samples()), 0.7f);
}

engine::AudioClip arpeggio(const std::vector<int>& notes, float gap, float noteLength, W wave, float amp, uint64_t seed) {
    // The buffer must hold the last note in full. For the level-up call it is 5 * 0.07 + 0.35 +
    // 0.5 = 1.2, while the last note starts at 0.28 and ends at 0.63.
    Synth s(gap * notes.size() + noteLength + 0.5f, seed);
    for (size_t i = 0; i < notes.size(); ++i) {
        L l = tone(gap * i, noteLength, wave, midi(notes[i]), -1, amp, noteLength * 0.6f);
        l.duty = 0.3f;
        s.add(filtered(l, F::Lowpass, 5000));
        // A sine an octave up adds sparkle; its shorter decay lets it fade before the main note
        // does.
        s.add(tone(gap * i, noteLength, W::Sine, midi(notes[i] + 12), -1, amp * 0.3f, noteLength * 0.4f));
    }
    return finishEffect(std::move(s.samples()), 0.7f);
}

engine::AudioClip explosion(bool fuel) {
    Synth s(2.2f, fuel ? 61 : 60);
    if (fuel) s.add(noise(0, 0.25f, 0.5f, 0, F::Bandpass, 400, 2500, 1.2f));  // the whoosh of the fuel catching
    // The bang waits for the fuel's whoosh, which lasts 0.25, so the two overlap by 0.07 and leave
    // no gap. Every later layer is placed relative to this time.
    const float at = fuel ? 0.18f : 0.0f;
    s.add(noise(at, 1.6f, 1.0f, 0.35f, F::Lowpass, 2200, 120));
    s.add(tone(at, 1.0f, W::Sine, 70, 28, 1.0f, 0.3f));
    s.add(noise(at, 0.08f, 0.8f, 0.02f, F::Highpass, 1500));
    s.crackle(at + 0.05f, 0.9f, fuel ? 30 : 18, 0.35f, 2000);
    return finishEffect(std::move(s.samples()), 0.85f);
}

}  // namespace

void addSounds(std::vector<SoundDef>& out) {
    // Only the recipe is stored here; nothing is synthesised until the maker is called. Entries
    // are appended without a check for repeated names.
    auto add = [&](std::string name, std::string use, std::function<engine::AudioClip()> make) {
        out.push_back({std::move(name), std::move(use), std::move(make)});
    };
    add("shot_pistol", "the pistol fires", [] { return shot(0); });
    add("shot_shotgun", "the shotgun fires", [] { return shot(1); });
    add("shot_rifle", "the rifle fires", [] { return shot(2); });
    add("reload_pistol", "the hand gun reloaded", [] { return reload(0); });
    add("reload_shotgun", "the shotgun reloaded", [] { return reload(1); });
    add("reload_rifle", "the rifle reloaded", [] { return reload(2); });
    add("gun_empty", "a shot with an empty gun", [] {
        Synth s(0.3f, 30);
        click(s, 0, 1400, 1.0f);
        s.add(noise(0.0f, 0.05f, 0.3f, 0.01f, F::Lowpass, 800));
        return finishEffect(std::move(s.samples()), 0.6f);
    });
    add("bullet_wall", "a bullet striking a wall", [] {
        Synth s(0.6f, 31);
        s.add(noise(0, 0.04f, 0.8f, 0.008f, F::Highpass, 2500));
        // The whine starts just after the impact tick and falls from 2600 to 1700, far outlasting
        // it.
        s.add(tone(0.01f, 0.35f, W::Sine, 2600, 1700, 0.4f, 0.09f));  // ricochet whine
        return finishEffect(std::move(s.samples()), 0.6f);
    });
    add("hit", "a bullet hits a zombie", [] {
        Synth s(0.4f, 32);
        s.add(noise(0, 0.2f, 1.0f, 0.04f, F::Lowpass, 900, 200));
        s.add(tone(0, 0.12f, W::Sine, 140, 70, 0.7f, 0.03f));
        s.add(noise(0.02f, 0.1f, 0.3f, 0.03f, F::Bandpass, 500, 300, 2));  // squelch
        return finishEffect(std::move(s.samples()), 0.75f);
    });
    add("hurt", "the player hurt", [] {
        Synth s(0.6f, 33);
        voice(s, 0, 0.3f, 190, 130, 1.0f, {650, 1100, 2600}, 0.85f);
        s.add(noise(0, 0.08f, 0.4f, 0.02f, F::Lowpass, 700));
        return finishEffect(std::move(s.samples()), 0.75f);
    });
    add("death", "the player dies", [] {
        Synth s(1.5f, 34);
        voice(s, 0, 1.0f, 200, 85, 1.0f, {700, 1150, 2600}, 0.6f, 0.04f);
        s.add(tone(0.2f, 1.0f, W::Sine, 110, 40, 0.4f, 0.4f));
        return finishEffect(std::move(s.samples()), 0.75f);
    });
    add("reborn", "the player comes back to life", [] {
        Synth s(1.6f, 35);
        const int notes[] = {60, 64, 67, 72, 76, 79, 84};
        // The seven notes climb a major chord and start 0.08 apart but ring for 0.7, so they pile
        // up into one chord. The count must match the array.
        for (int i = 0; i < 7; ++i) {
            s.add(tone(i * 0.08f, 0.7f, W::Triangle, midi(notes[i]), -1, 0.5f, 0.3f));
            // 2.005 is slightly more than an octave. Note 60 gives 524.6 here against the 523.3 of
            // note 72, which joins at 0.24, so the two beat slowly and shimmer.
            s.add(tone(i * 0.08f, 0.7f, W::Sine, midi(notes[i]) * 2.005f, -1, 0.2f, 0.25f));
        }
        s.add(noise(0, 1.0f, 0.12f, 0.4f, F::Highpass, 4000, 9000));
        return finishEffect(std::move(s.samples()), 0.7f);
    });
    add("level_up", "the player reaches a new level", [] { return arpeggio({67, 71, 74, 79, 83}, 0.07f, 0.35f, W::Square, 0.5f, 36); });
    add("pickup_money", "a coin picked up", [] {
        Synth s(0.6f, 37);
        s.add(tone(0, 0.08f, W::Square, midi(83), -1, 0.35f, 0.05f));
        // The second note enters at 0.07, just before the first ends at 0.08, so the jump from 988
        // to 1319 Hz has no hole in it.
        s.add(tone(0.07f, 0.4f, W::Square, midi(88), -1, 0.35f, 0.12f));
        s.add(tone(0.07f, 0.4f, W::Sine, midi(100), -1, 0.2f, 0.08f));
        return finishEffect(std::move(s.samples()), 0.6f);
    });
    add("pickup_restore_hp", "health restored", [] {
        Synth s(1.0f, 38);
        for (int n : {60, 64, 67}) {
            // Each note of the chord glides up a whole octave, so the chord keeps its shape while
            // it rises; note 60 runs from 261.6 to 523.3 Hz.
            L l = tone(0, 0.6f, W::Sine, midi(n), midi(n + 12), 0.4f, 0.3f);
            l.attack = 0.04f;
            s.add(l);
        }
        return finishEffect(std::move(s.samples()), 0.6f);
    });
    add("pickup_restore_ammo", "ammunition picked up", [] {
        Synth s(0.6f, 39);
        click(s, 0, 1200, 0.9f);
        click(s, 0.09f, 1500, 0.9f);
        s.add(noise(0.15f, 0.15f, 0.4f, 0.05f, F::Bandpass, 2500, 1200, 1.5f));
        click(s, 0.26f, 900, 1.0f);
        return finishEffect(std::move(s.samples()), 0.7f);
    });
    add("pickup_snow", "the freeze picked up", [] {
        Synth s(1.2f, 40);
        // Six notes fall in whole tones from 96 to 86. Each rings for 0.6 and they start 0.05
        // apart, so they blur together.
        for (int i = 0; i < 6; ++i) s.add(tone(i * 0.05f, 0.6f, W::Sine, midi(96 - i * 2), -1, 0.25f, 0.2f));
        s.add(noise(0, 0.9f, 0.5f, 0.3f, F::Highpass, 9000, 2500));
        return finishEffect(std::move(s.samples()), 0.6f);
    });
    add("pickup_bomb_item", "a grenade picked up", [] {
        Synth s(0.6f, 41);
        click(s, 0, 700, 1.0f);
        s.add(tone(0.03f, 0.3f, W::Sine, 3100, -1, 0.3f, 0.08f));  // the pin's ring
        // 4700 is no whole multiple of 3100, which makes the pair ring like metal and not like a
        // note.
        s.add(tone(0.03f, 0.3f, W::Sine, 4700, -1, 0.2f, 0.06f));
        return finishEffect(std::move(s.samples()), 0.6f);
    });
    add("explosion", "a grenade explodes", [] { return explosion(false); });
    add("fuel_can", "a fuel can explodes", [] { return explosion(true); });
    add("grenade_throw", "a grenade thrown", [] {
        Synth s(0.5f, 42);
        L w = noise(0, 0.32f, 1.0f, 0, F::Bandpass, 600, 2400, 2);
        // Attack and release together fill 0.30 of the 0.32 length, so the noise swells and fades
        // as something passing by, without the hard start that noise() gives.
        w.attack = 0.12f;
        w.release = 0.18f;
        s.add(w);
        return finishEffect(std::move(s.samples()), 0.5f);
    });
    add("unbox", "a crate broken open", [] {
        Synth s(0.7f, 43);
        s.add(noise(0, 0.25f, 1.0f, 0.05f, F::Bandpass, 700, 400, 1.5f));
        s.crackle(0, 0.25f, 12, 0.7f, 1500);
        s.add(tone(0, 0.12f, W::Sine, 160, 80, 0.6f, 0.04f));
        return finishEffect(std::move(s.samples()), 0.7f);
    });
    // k is captured by value because the maker runs after the loop has ended. The limit of 3
    // matches the tables in groan.
    for (int k = 0; k < 3; ++k) add("zombie_groan_" + std::to_string(k), "a zombie's chase sound", [k] { return groan(k); });
    add("zombie_death", "a zombie dies", [] {
        Synth s(1.2f, 44);
        voice(s, 0, 0.7f, 110, 55, 1.0f, {380, 800, 2000}, 0.6f, 0.08f);
        s.add(noise(0.1f, 0.5f, 0.3f, 0.15f, F::Lowpass, 500, 150));
        return finishEffect(std::move(s.samples()), 0.7f);
    });
    add("boss_roar", "the boss comes out", [] {
        Synth s(2.4f, 45);
        voice(s, 0, 1.8f, 62, 48, 1.0f, {330, 700, 1800}, 1.15f, 0.07f);
        // The second voice starts at 93, one and a half times 62, a fifth above the first. Both
        // pass a formantGlide above 1, where the other cries here stay below it.
        voice(s, 0, 1.8f, 93, 70, 0.6f, {300, 650, 0}, 1.1f, 0.09f);
        s.add(noise(0, 1.8f, 0.3f, 0.8f, F::Lowpass, 400));
        return finishEffect(std::move(s.samples()), 0.85f);
    });
    add("boss_death", "the boss dies", [] {
        Synth s(3.0f, 46);
        voice(s, 0, 2.2f, 70, 30, 1.0f, {340, 720, 1800}, 0.5f, 0.1f);
        // The low tone enters under the falling voice at 0.3 and ends at 2.3, just after the voice
        // stops at 2.2.
        s.add(tone(0.3f, 2.0f, W::Sine, 55, 25, 0.5f, 0.8f));
        return finishEffect(std::move(s.samples()), 0.85f);
    });
    for (int k = 0; k < 2; ++k)
        add("footstep_" + std::to_string(k), "the player's footstep", [k] {
            Synth s(0.2f, 47 + k);
            // Step 0 is the brighter one, from 900 and 110; step 1 starts at 700 and 95. Both
            // settle at the same end values, so they sound like the same shoes.
            s.add(noise(0, 0.09f, 1.0f, 0.02f, F::Lowpass, k ? 700 : 900, 250));
            s.add(tone(0, 0.05f, W::Sine, k ? 95 : 110, 60, 0.5f, 0.015f));
            return finishEffect(std::move(s.samples()), 0.4f);
        });
    add("button_click", "a button pressed", [] {
        Synth s(0.1f, 49);
        s.add(tone(0, 0.04f, W::Square, 1800, 1200, 0.5f, 0.01f));
        s.add(noise(0, 0.01f, 0.4f, 0.003f, F::Highpass, 4000));
        return finishEffect(std::move(s.samples()), 0.5f);
    });
    add("countdown", "a tick of the 3-2-1 countdown", [] {
        Synth s(0.3f, 50);
        s.add(tone(0, 0.18f, W::Square, midi(81), -1, 0.4f, 0.06f));
        return finishEffect(std::move(s.samples()), 0.5f);
    });
    add("fanfare", "mission complete", [] {
        Synth s(3.2f, 51);
        const struct {
            float at;
            int notes[3];
            float len;
        } chords[] = {{0, {60, 64, 67}, 0.18f}, {0.2f, {60, 64, 67}, 0.18f}, {0.4f, {65, 69, 72}, 0.4f}, {0.85f, {67, 71, 74}, 0.4f},
                      {1.3f, {72, 76, 79}, 1.6f}};
        // Each row holds a start time, three notes and a length. The last chord runs from 1.3 to
        // 3.1, which needs the buffer of 3.2; that still lies under the 3.5 s checkClip allows an
        // effect.
        for (auto& c : chords)
            for (int n : c.notes) {
                // Every note sounds 0.2 longer than its written length, so the first chord, at 0
                // for 0.18, runs on to 0.38 and overlaps the second at 0.2.
                L l = tone(c.at, c.len + 0.2f, W::Saw, midi(n), -1, 0.3f, c.len);
                l.vibRate = 5, l.vibDepth = 0.004f;
                s.add(filtered(l, F::Lowpass, 2500, 1500));
            }
        s.add(noise(1.3f, 0.6f, 0.3f, 0.2f, F::Highpass, 6000));  // a cymbal on the last chord
        return finishEffect(std::move(s.samples()), 0.75f);
    });
    add("game_over", "game over", [] {
        Synth s(3.0f, 52);
        const int notes[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            // The first three notes step down by semitones, each lasting until the next begins.
            // The last is held for 1.5 and sags by 6%, from about 330 to 310 Hz, with a stronger
            // vibrato; it ends at 2.85, inside the buffer of 3.0.
            L l = tone(i * 0.45f, i == 3 ? 1.5f : 0.45f, W::Triangle, midi(notes[i]), i == 3 ? midi(notes[i]) * 0.94f : -1, 0.5f, 0);
            l.vibRate = 4, l.vibDepth = i == 3 ? 0.01f : 0;
            s.add(l);
            // The bass follows two octaves below and stays short even under the long last note.
            s.add(tone(i * 0.45f, 0.45f, W::Sine, midi(notes[i] - 24), -1, 0.35f, 0.3f));
        }
        return finishEffect(std::move(s.samples()), 0.7f);
    });
}

}  // namespace content::detail

#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"

namespace engine {

// Smooth, seeded 1D gradient noise (Perlin's, in one dimension), about -1 to 1.
inline float gradientNoise(float x, uint32_t seed) {
    auto gradient = [seed](int32_t i) {
        uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;  // -1 to 1
    };
    float fl = std::floor(x);
    int32_t i = static_cast<int32_t>(fl);
    float f = x - fl;
    float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    float a = gradient(i) * f;
    float b = gradient(i + 1) * (f - 1.0f);
    return 2.0f * (a + (b - a) * fade);
}

// What the game turns up to shake the view. Both gains multiply the virtual camera's
// noise profile; an amplitude gain of 0 holds the view still.
struct NoiseChannel {
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;
};

// The look of the shake at gains of 1.
struct NoiseProfile {
    float amplitude = 0.25f;  // world units, largest offset of the view
    float frequency = 8.0f;   // noise cycles per second of game time
    uint32_t seed = 1;
};

// A camera rig that the main Camera takes its place from: it follows an object (or stays
// where its own object is) and adds a smooth noise offset while its noise channel's
// amplitude gain is above 0. The noise runs in game time, so it halts at time scale 0.
class VirtualCamera final : public Component {
public:
    VirtualCamera() { keepOnRoll<VirtualCamera>(); }

    ObjectRef follow;
    Vec2 followOffset;
    NoiseProfile profile;

    NoiseChannel& noise() { return noise_; }
    const NoiseChannel& noise() const { return noise_; }

    // Where the rig points, without the shake.
    Vec2 basePosition() const {
        if (GameObject* f = follow.get()) return f->position() + followOffset;
        return gameObject().position();
    }
    // The shake offset of this frame: zero while the amplitude gain is 0 or less.
    Vec2 shakeOffset() const { return offset_; }

    void onLateFrame() override {
        // Wrapped so the phase keeps its precision over a long run.
        phase_ = std::fmod(phase_ + engine().time().deltaTime() * profile.frequency * noise_.frequencyGain, 4096.0);
        if (noise_.amplitudeGain > 0.0f) {
            float a = noise_.amplitudeGain * profile.amplitude;
            // Two octaves on each axis; the axes use different seeds so the shake is not
            // along one diagonal.
            auto shake = [&](uint32_t s) {
                float t = static_cast<float>(phase_);
                return gradientNoise(t, s) * 0.7f + gradientNoise(t * 2.17f + 13.1f, s + 7u) * 0.3f;
            };
            offset_ = Vec2{shake(profile.seed * 2u + 1u), shake(profile.seed * 2u + 2u)} * a;
        } else {
            offset_ = {};
        }
        if (follow) gameObject().setPosition(basePosition());
    }

private:
    NoiseChannel noise_;
    double phase_ = 0.0;
    Vec2 offset_;
};

}  // namespace engine

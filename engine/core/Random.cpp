/*
 * Produces a repeatable stream of numbers from one seed. setSeed fills the four state words,
 * nextU64 steps them, and the other draws are built on nextU64. Each draw moves the shared state
 * on, so the order of calls decides what every later call returns.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    // splitmix advances the local seed on each call, so the four words differ and cannot all be
    // zero, a state the generator would never leave.
    for (auto& s : state_) s = splitmix(seed);
}

// xoshiro256**
uint64_t Random::nextU64() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // For a span of 10 the top 5 of the 64-bit values are drawn again.
    do { r = nextU64(); } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits spread over [0, 1] with both ends reachable.
    uint32_t r = static_cast<uint32_t>(nextU64() >> 40);
    return static_cast<float>(r) / static_cast<float>((1u << 24) - 1u);
}

float Random::range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding can carry the sum just past the upper end.
    if (v > maxInclusive && maxInclusive >= minInclusive) v = maxInclusive;
    return v;
}

}  // namespace engine

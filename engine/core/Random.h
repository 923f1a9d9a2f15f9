#pragma once

#include <cstdint>

namespace engine {

// Seedable pseudo-random source. The draws are written out here rather than taken from
// <random>'s distributions so that one seed gives the same game on every standard library.
class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);

    // Whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive]: both ends can be drawn.
    float range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    float value();

    uint64_t nextU64();

private:
    uint64_t state_[4]{};
};

}  // namespace engine

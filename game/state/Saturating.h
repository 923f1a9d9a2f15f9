#pragma once

#include <cstdint>

// `value` + `n` for the stored counts (experience, level, coins, ammunition, grenades, deaths,
// kills). The store may bring any 32-bit value in, and it is taken as it is; an addition that
// would pass the top (or the bottom) stays there instead of wrapping round.
inline int32_t saturatingAdd(int32_t value, int32_t n) {
    const int64_t sum = int64_t{value} + n;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

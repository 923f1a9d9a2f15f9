#pragma once

#include <cstddef>

#include "engine/core/Random.h"

// Which entry of a drop list (templates or images) of `count` entries comes out: uniformly
// 0 to count − 2, 0 for a single entry, so the last entry of a longer list never does.
// −1 for an empty list: nothing drops.
class DropPick {
public:
    DropPick() = delete;
    static int index(engine::Random& random, size_t count) {
        if (count == 0) return -1;
        if (count == 1) return 0;
        return random.range(0, static_cast<int>(count) - 1);
    }
};

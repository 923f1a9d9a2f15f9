/*
 * Runs three seeded generators side by side to check that equal seeds give equal draws and that
 * ranges keep their bounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomTest, SameSeedSameDrawsAndRangesHoldTheirEnds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        differs |= x != c.range(0, 3);
        seen.insert(x);
        float f = a.range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        // The result is dropped; the draw keeps c level with a and b for the next comparison.
        c.range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "the upper bound of a whole-number draw is never drawn";
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its lower end";
    EXPECT_EQ(a.range(2.5f, 2.5f), 2.5f);
}

#pragma once

#include <cstdint>

// How the endless night grows, wave by wave (waves count from 1). Every figure here is the
// whole rule: the results screen and the tests read it from this one place.
//
//   zombies   6 + 3n up to wave 10, then 5 more a wave (36 + 5 (n - 10))
//   green     min(5n, 55) % of them, armoured (health 4)
//   white     min(20 + 3n, 35) % of them (health 3); the rest red, quick and thin (health 2)
//   boss      one more on every tenth wave
//   spawning  one every 0.6 s, every 0.35 s after wave 10
//   pace      the map's zombie speed up to wave 10, then 4 % faster a wave, at most 60 % (wave 25)
struct EndlessWave {
    int number = 1;
    int zombies = 0;   // every kind together, the boss not counted
    int green = 0;     // health 4
    int white = 0;     // health 3
    int red = 0;       // health 2
    bool boss = false;
    double spawnEvery = 0.6;  // seconds of game time between two spawns
    float pace = 1.0f;        // the zombies' speed over the map's own

    static EndlessWave of(int number);
    // The health of the i-th zombie of a wave before shuffling: greens first, then whites,
    // then reds (the controller shuffles the order with the run's random draws).
    int healthOf(int i) const;
};

namespace EndlessScore {
// Score = kills + 100 x waves completed, held at the 32-bit top.
int32_t score(int32_t kills, int32_t wavesCompleted);
// The rule as the results screen states it.
inline constexpr const char* kRule = "Score = kills + 100 x waves completed";
}  // namespace EndlessScore

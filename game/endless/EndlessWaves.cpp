#include "game/endless/EndlessWaves.h"

#include <algorithm>

EndlessWave EndlessWave::of(int number) {
    EndlessWave w;
    w.number = std::max(1, number);
    const int n = w.number;
    // Linear, then steeper: the first ten waves teach, the later ones test.
    w.zombies = n <= 10 ? 6 + 3 * n : 36 + 5 * std::min(n - 10, 2000);
    w.green = w.zombies * std::min(5 * n, 55) / 100;
    w.white = w.zombies * std::min(20 + 3 * n, 35) / 100;
    w.red = w.zombies - w.green - w.white;
    w.boss = n % 10 == 0;
    w.spawnEvery = n > 10 ? 0.35 : 0.6;
    // A survivor at the top of his levels outruns the map's zombies for ever; late waves close
    // that gap until he falls.
    w.pace = 1.0f + 0.04f * static_cast<float>(std::clamp(n - 10, 0, 15));
    return w;
}

int EndlessWave::healthOf(int i) const {
    if (i < green) return 4;
    if (i < green + white) return 3;
    return 2;
}

int32_t EndlessScore::score(int32_t kills, int32_t wavesCompleted) {
    const int64_t s = int64_t{std::max(kills, 0)} + 100 * int64_t{std::max(wavesCompleted, 0)};
    return s > INT32_MAX ? INT32_MAX : static_cast<int32_t>(s);
}

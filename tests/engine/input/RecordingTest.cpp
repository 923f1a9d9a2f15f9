// What the recorder writes, the replay reads: every value, exactly.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "support/TimeBudget.h"

using namespace engine;

namespace {

float fromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(Recording, EveryFrameTheRecorderCanWriteIsReadBackEqual) {
    // The floats that break naive formats: subnormals, the edges of the normal range, signed
    // zero, values one ulp off round numbers; then random bit patterns of every kind,
    // infinities and NaNs included (the recorder first makes them recordable).
    std::vector<float> edges = {0.0f, -0.0f, 1.0f, -1.0f, FLT_MIN, -FLT_MIN, FLT_MAX, -FLT_MAX,
                                std::numeric_limits<float>::denorm_min(), 9.9999461e-41f, -9.9999461e-41f,
                                std::nextafter(1.0f, 2.0f), std::nextafter(-1.0f, -2.0f), 1.0f / 3.0f, 719.5f,
                                std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 gen(20261223);
    auto pick = [&]() { return gen() % 4 == 0 ? edges[gen() % edges.size()] : fromBits(static_cast<uint32_t>(gen())); };
    // About two seconds of frames, and however slow the machine, enough of them.
    testtime::Rounds rounds(2, 1000, 200000);
    for (; rounds.more(); rounds.done()) {
        InputFrame f;
        for (float& a : f.gamepadAxes) a = gen() % 2 ? pick() : 0.0f;
        f.mouse = {pick(), pick()};
        for (int i = 0, n = static_cast<int>(gen() % 3); i < n; ++i)
            f.pointers.push_back({static_cast<int>(gen() % 3 == 0 ? gen() : gen() % 11), {pick(), pick()},
                                  gen() % 2 == 0, gen() % 2 == 0, gen() % 2 == 0, gen() % 2 == 0});
        for (int i = 0, n = static_cast<int>(gen() % 3); i < n; ++i)
            f.keysHeld.push_back(static_cast<KeyCode>(gen()));
        std::sort(f.keysHeld.begin(), f.keysHeld.end());
        f.keysHeld.erase(std::unique(f.keysHeld.begin(), f.keysHeld.end()), f.keysHeld.end());
        f.buttonsTapped = {static_cast<int>(gen() % 21)};
        f.handheld = gen() % 2 == 0;
        makeRecordable(f);
        const std::string line = formatInputFrame(f);
        InputFrame back;
        std::string why;
        ASSERT_TRUE(parseInputFrame(line, back, why)) << line << ": " << why;
        ASSERT_EQ(back, f) << line;
        for (int i = 0; i < kGamepadAxes; ++i)
            ASSERT_EQ(std::signbit(back.gamepadAxes[i]), std::signbit(f.gamepadAxes[i])) << line;
    }
    RecordProperty("frames_checked", rounds.count());
    EXPECT_TRUE(rounds.enough()) << rounds.summary("frames");
}

TEST(Recording, ARecordingThatCannotBeWrittenSaysSoAndNamesTheFile) {
    Input in;
    std::string error;
    EXPECT_FALSE(in.startRecording("/dev/full", error));
    EXPECT_NE(error.find("--record: cannot write '/dev/full'"), std::string::npos) << error;
}

}  // namespace

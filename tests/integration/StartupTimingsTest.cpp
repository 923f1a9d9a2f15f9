// --timings: the start, step by step, on stderr.
#include <sstream>

#include "integration/Deadtown.h"

namespace {

// Runs the game headless on a scratch data folder and reads the printed timings in one forward
// pass, carrying the last match position and the last end time from step to step. A second run
// without the flag must print no such list.
class StartupTimingsTest : public ScratchDirTest {
protected:
    StartupTimingsTest() : ScratchDirTest("dt-timings-") {}
};

TEST_F(StartupTimingsTest, EveryStepOfTheStartIsListedInOrderWithItsTime) {
    const std::string data = " --data-dir " + (dir / "data").string();
    RunResult r = deadtown("--headless --frames 2 --timings" + data);
    ASSERT_EQ(r.status, 0) << r.output;
    const char* steps[] = {"store opened", "headless platform ready", "fonts opened", "first scene built",
                           "of it content made", "first frame shown"};
    size_t from = 0;
    double lastAt = 0;
    for (const char* step : steps) {
        // Searching from the previous match makes order count: a step printed before its
        // predecessor is not found.
        const size_t at = r.output.find(step, from);
        ASSERT_NE(at, std::string::npos) << step << " missing or out of order:\n" << r.output;
        from = at;
        // A step's line: when it ended, then how long it took; a part gives only its length.
        std::istringstream line(r.output.substr(at + std::string(step).size()));
        double first = -1, second = -1;
        line >> first;
        EXPECT_GE(first, 0.0) << step;
        // A part has no second number to read, and skipping here also keeps its length out of
        // lastAt, which holds end times.
        if (std::string(step).rfind("of it", 0) == 0) continue;
        line >> second;
        EXPECT_GE(first, lastAt) << step << " ends before the step before it";
        EXPECT_GE(second, 0.0) << step;
        // The 0.05 is slack: a step ending at 0.30 may claim 0.34, but not 0.36.
        EXPECT_LE(second, first + 0.05) << step << " took longer than the start so far";
        lastAt = first;
    }
    // Here from still marks the last step's match, so from + 1 finds only a repeat.
    EXPECT_EQ(r.output.find("first frame shown", from + 1), std::string::npos) << "printed once:\n" << r.output;

    RunResult quiet = deadtown("--headless --frames 2" + data);
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("first frame shown"), std::string::npos) << quiet.output;
    EXPECT_NE(deadtown("--help").output.find("--timings"), std::string::npos);
}

}  // namespace

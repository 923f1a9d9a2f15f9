// The start of a run: --timings lists its steps; a window's store, opened while the window
// opens, is the same store a headless run opens.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "integration/Deadtown.h"

namespace {

class StartupTest : public ScratchDirTest {
protected:
    StartupTest() : ScratchDirTest("dt-start-") {}
};

TEST_F(StartupTest, EveryStepOfTheStartIsListedInOrderWithItsTime) {
    const std::string data = " --data-dir " + (dir / "data").string();
    RunResult r = deadtown("--headless --frames 2 --timings" + data);
    ASSERT_EQ(r.status, 0) << r.output;
    const char* steps[] = {"store opened", "headless platform ready", "fonts opened", "first scene built",
                           "of it content made", "first frame shown"};
    size_t from = 0;
    double lastAt = 0;
    for (const char* step : steps) {
        const size_t at = r.output.find(step, from);
        ASSERT_NE(at, std::string::npos) << step << " missing or out of order:\n" << r.output;
        from = at;
        // A step's line: when it ended, then how long it took; a part gives only its length.
        std::istringstream line(r.output.substr(at + std::string(step).size()));
        double first = -1, second = -1;
        line >> first;
        EXPECT_GE(first, 0.0) << step;
        if (std::string(step).rfind("of it", 0) == 0) continue;
        line >> second;
        EXPECT_GE(first, lastAt) << step << " ends before the step before it";
        EXPECT_GE(second, 0.0) << step;
        EXPECT_LE(second, first + 0.05) << step << " took longer than the start so far";
        lastAt = first;
    }
    EXPECT_EQ(r.output.find("first frame shown", from + 1), std::string::npos) << "printed once:\n" << r.output;

    RunResult quiet = deadtown("--headless --frames 2" + data);
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("first frame shown"), std::string::npos) << quiet.output;
    EXPECT_NE(deadtown("--help").output.find("--timings"), std::string::npos);
}

// The test's own drivers (offscreen video, silent sound) stand in for a display.
TEST_F(StartupTest, AWindowRunOpensTheStoreMeanwhileAndStillReportsAndKeepsWhatItHolds) {
    fs::create_directories(dir / "data");
    fs::path file = dir / "data" / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
    const std::string data = " --data-dir " + (dir / "data").string();
    fs::path report = dir / "r.json";
    // Under the sanitizers the leak check stays on: what the system's drawing libraries keep
    // at exit is not counted against the game, and nothing else may be left.
    RunResult first = deadtown("--scene 0 --frames 2 --timings --report " + report.string() + data);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find(".damaged-"), std::string::npos) << first.output;
    const size_t window = first.output.find("window opened"), store = first.output.find("store opened");
    ASSERT_NE(window, std::string::npos) << first.output;
    EXPECT_LT(window, store) << first.output;
    EXPECT_NE(slurp(report).find("\"BACKGROUND_MUSIC\": 1"), std::string::npos) << slurp(report);

    // What the first run saved is what the next one reads.
    RunResult second = deadtown("--headless --scene 1 --frames 2 --report " + report.string() + data);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find(".damaged-"), std::string::npos) << second.output;
    EXPECT_NE(slurp(report).find("\"BACKGROUND_MUSIC\": 1"), std::string::npos) << slurp(report);
}

// A window with no sound device: the sound library's own complaints stay off the console,
// and one line says the game plays on without sound.
TEST_F(StartupTest, WithoutASoundDeviceOneLineSaysSoAndNothingElseComplains) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string before = asan ? asan : "";
    setenv("ASAN_OPTIONS", (before + (before.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    const RunResult r = deadtownTool(std::string("SDL_AUDIODRIVER=alsa AUDIODEV=dt_no_such_device ") + DEADTOWN_BINARY,
                                     "--scene 0 --frames 30 --data-dir " + (dir / "data").string());
    if (asan) setenv("ASAN_OPTIONS", before.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    size_t lines = 0;
    for (size_t at = r.output.find("without sound"); at != std::string::npos; at = r.output.find("without sound", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << r.output;
}

}  // namespace

// The file watch tells of saves, whichever way an editor saves, and of nothing else; by the
// platform's notification at the next frame, or by polling within a second.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/FileWatch.h"
#include "support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using engine::FileWatch;

struct Mode {
    const char* name;
    FileWatch::Mode mode;
    int framesToSee;  // frames of 1/60 s after a save by which it must be seen
};

class FileWatchTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        dir = privateTempPath(std::string("watch-") + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        map = (dir / "town.tmj").string();
        write(map, "first");
        engine.scenes().add(0, [](engine::Scene&) {});
        engine.loadSceneNow(0);
        watch = std::make_unique<FileWatch>(GetParam().mode);
        watch->install(engine);
        watch->watch(map);
    }
    void TearDown() override {
        watch.reset();
        fs::remove_all(dir);
    }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Frames until the count moves past `before`, up to twice the time allowed; -1 if never.
    int framesUntilSeen(uint64_t before) {
        for (int f = 1; f <= 2 * GetParam().framesToSee; ++f) {
            engine.frame(1.0 / 60.0);
            if (watch->changes(map) != before) return f;
        }
        return -1;
    }

    engine::Engine engine;
    std::unique_ptr<FileWatch> watch;
    fs::path dir;
    std::string map;
};

TEST_P(FileWatchTest, ASaveInPlaceOrByRenameIsSeenInTimeAndOtherFilesAreNot) {
    EXPECT_EQ(watch->notifying(), GetParam().mode == FileWatch::Mode::Notify);
    EXPECT_EQ(watch->changes(map), 0u);

    // Another file of the same folder, and one outside it.
    write((dir / "other.tmj").string(), "x");
    EXPECT_EQ(framesUntilSeen(0), -1);

    // Written where it lies (a polled file must differ in size or time: a second later).
    usleep(20000);
    write(map, "second save");
    const int inPlace = framesUntilSeen(0);
    EXPECT_GT(inPlace, 0);
    EXPECT_LE(inPlace, GetParam().framesToSee);

    // A safe save: a new file renamed over the old one.
    const uint64_t before = watch->changes(map);
    usleep(20000);
    write((dir / "town.tmj.new").string(), "third save, safely");
    fs::rename(dir / "town.tmj.new", map);
    const int renamed = framesUntilSeen(before);
    EXPECT_GT(renamed, 0);
    EXPECT_LE(renamed, GetParam().framesToSee);

    EXPECT_EQ(watch->changes((dir / "other.tmj").string()), 0u) << "never watched";
}

INSTANTIATE_TEST_SUITE_P(Modes, FileWatchTest,
                         ::testing::Values(Mode{"notify", FileWatch::Mode::Notify, 1},
                                           Mode{"poll", FileWatch::Mode::Poll, 60}),
                         [](const ::testing::TestParamInfo<Mode>& p) { return std::string(p.param.name); });

}  // namespace

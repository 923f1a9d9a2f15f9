// The deadtown executable end to end: flags, reports and the preference store on disk.
#include <algorithm>

#include "integration/Deadtown.h"

namespace {

// Runs the built executable through a shell and judges it by its exit status, its combined stdout
// and stderr, and the files it leaves in the test's scratch folder. The fixture makes that folder
// afresh for each test, and headless() puts the preference store in its data subfolder, so runs
// within one test can share saved progress while separate tests do not. Tests that compare two
// reports byte for byte give each run its own store, or delete the store in between, because saved
// values show up in the next report.
class CommandLineTest : public ScratchDirTest {
protected:
    CommandLineTest() : ScratchDirTest("dt-cli-") {}
    // `extra` must bring --frames, since a headless run without it is refused with status 2. The
    // text goes to the shell unquoted, so a path with a space in it would split into two words.
    std::string headless(const std::string& extra) {
        return "--headless --data-dir " + (dir / "data").string() + " " + extra;
    }
};

TEST_F(CommandLineTest, HelpListsTheFlagsAndBadFlagsExitWithStatusTwo) {
    RunResult help = deadtown("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--seed", "--data-dir", "--report", "--screenshot",
                             "--record", "--replay", "--map", "--watch"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;

    struct Case { std::string args, mentions; };
    // Each refusal has its own cause: an unknown flag, a word where a number belongs, a scene out
    // of range on either side, a flag whose value is missing because it stands last, no --frames,
    // zero frames, and two flags that exclude each other.
    for (const Case& c : {Case{"--bogus", "--bogus"}, Case{"--headless --frames ten", "--frames"},
                          Case{"--headless --frames 5 --scene 9", "--scene"},
                          Case{"--headless --frames 5 --scene -1", "--scene"},
                          Case{"--headless --frames 5 --seed", "--seed"}, Case{"--headless", "--frames"},
                          Case{"--headless --frames 0", "--frames"},
                          Case{"--headless --frames 5 --map x.tmj --scene 3", "--map and --scene"}}) {
        RunResult r = deadtown(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST_F(CommandLineTest, HelpThatCannotBeWrittenIsAFailureThatSaysSo) {
    // Writes to /dev/full fail as if the disk had no space left; a system without that device
    // cannot stage the failure.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // The shell sends the messages down the pipe and the list itself to the full device.
    RunResult r = deadtown("--help 2>&1 >/dev/full; echo \"status $?\"");
    // The status that deadtown() returns here is that of the echo, so the program's own status has
    // to be read from the printed text.
    EXPECT_NE(r.output.find("status 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--help: cannot write"), std::string::npos) << r.output;
}

// The package and the program must not disagree: both take the version from the changelog.
TEST_F(CommandLineTest, VersionIsTheNewestChangelogEntry) {
    std::ifstream changelog(std::string(DEADTOWN_SOURCE_DIR) + "/debian/changelog");
    std::string top;
    ASSERT_TRUE(std::getline(changelog, top));
    // In "deadtown (1.2) x" the brackets stand at 9 and 13, so substr(10, 3) cuts out "1.2".
    const size_t open = top.find('('), close = top.find(')');
    ASSERT_TRUE(open != std::string::npos && close > open) << top;
    RunResult r = deadtown("--version");
    EXPECT_EQ(r.status, 0);
    // Comparing the whole output, not searching in it, also rules out stray messages on stderr.
    EXPECT_EQ(r.output, "deadtown " + top.substr(open + 1, close - open - 1) + "\n");
}

TEST_F(CommandLineTest, TheSameSeedAndFramesGiveAByteIdenticalReport) {
    fs::path a = dir / "a.json", b = dir / "b.json";
    // Separate stores so the first run's save cannot change what the second one reads.
    RunResult ra = deadtown("--headless --scene 3 --frames 120 --seed 11 --data-dir " + (dir / "da").string() +
                      " --report " + a.string());
    RunResult rb = deadtown("--headless --scene 3 --frames 120 --seed 11 --data-dir " + (dir / "db").string() +
                      " --report " + b.string());
    ASSERT_EQ(ra.status, 0) << ra.output;
    ASSERT_EQ(rb.status, 0) << rb.output;
    std::string ja = slurp(a);
    EXPECT_EQ(ja, slurp(b));
    EXPECT_NE(ja.find("\"scene\": 3"), std::string::npos) << ja;
    EXPECT_NE(ja.find("\"frames\": 120"), std::string::npos) << ja;
    // 120 frames come to exactly 2 seconds, 1/60 s a frame, so the clock follows the frame count
    // and not the speed of the machine.
    EXPECT_NE(ja.find("\"gameTime\": 2.000000"), std::string::npos) << ja;
    EXPECT_NE(ja.find("\"coinEarnInCurrentMisson\""), std::string::npos) << ja;
    EXPECT_NE(ja.find("\"activeObjectsByTag\""), std::string::npos) << ja;
}

TEST_F(CommandLineTest, ProgressSavedByOneRunIsLoadedByTheNext) {
    ASSERT_EQ(deadtown(headless("--scene 0 --frames 3")).status, 0);
    // The second run reads the store the first one left; its report shows the saved keys.
    fs::path report = dir / "r.json";
    RunResult r = deadtown(headless("--scene 1 --frames 3 --report " + report.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    std::string j = slurp(report);
    // A scene 1 run that starts without saved values reports empty prefs, as the damaged-store
    // test below expects, so the keys found here come from the first run.
    EXPECT_NE(j.find("\"LEVEL\": 1"), std::string::npos) << j;
    EXPECT_NE(j.find("\"SHOOT_EFFECT\""), std::string::npos) << j;
}

TEST_F(CommandLineTest, ADamagedStoreIsMovedAsideWithAMessageAndTheGameStartsFromDefaults) {
    fs::create_directories(dir / "data");
    fs::path file = dir / "data" / "prefs.sqlite3";
    // The file must hold wrong bytes and not just be empty: SQLite takes a zero-length file for a
    // new database and would find no damage.
    std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
    fs::path report = dir / "r.json";
    RunResult r = deadtown(headless("--scene 1 --frames 2 --report " + report.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(file.string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(".damaged-"), std::string::npos) << r.output;
    std::string j = slurp(report);
    // The comma is part of the search so that a level of 10 or more does not match.
    EXPECT_NE(j.find("\"level\": 1,"), std::string::npos) << j;
    EXPECT_NE(j.find("\"speed\": 5,"), std::string::npos) << j;
    EXPECT_NE(j.find("\"prefs\": {}"), std::string::npos) << j;
}

TEST_F(CommandLineTest, AReplayedPressOfTheFireKeyShootsInTheArena) {
    // Wait for the arena to start, walk right, then one frame with Space held: one bullet.
    fs::path replay = dir / "fire.txt";
    {
        std::ofstream out(replay);
        out << "deadtown-input 1\n";
        for (int i = 0; i < 5; ++i) out << "f m=0,0\n";
        for (int i = 0; i < 20; ++i) out << "f k=1073741903 m=0,0\n";
        out << "f k=32 m=0,0\n";
        for (int i = 0; i < 3; ++i) out << "f m=0,0\n";
    }
    fs::path a = dir / "a.json", b = dir / "b.json";
    RunResult ra = deadtown(headless("--scene 3 --frames 29 --seed 5 --replay " + replay.string() + " --report " + a.string()));
    ASSERT_EQ(ra.status, 0) << ra.output;
    std::string ja = slurp(a);
    EXPECT_NE(ja.find("\"bullet\": 1"), std::string::npos) << ja;
    // The first run has saved into this folder; without the removal the second would start from
    // its progress and the reports could differ.
    fs::remove_all(dir / "data");
    RunResult rb = deadtown(headless("--scene 3 --frames 29 --seed 5 --replay " + replay.string() + " --report " + b.string()));
    ASSERT_EQ(rb.status, 0) << rb.output;
    EXPECT_EQ(ja, slurp(b));

    std::ofstream(replay, std::ios::app) << "f k=oops\n";
    RunResult bad = deadtown(headless("--scene 3 --frames 5 --replay " + replay.string()));
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find(replay.string() + "' line 31"), std::string::npos) << bad.output;
}

TEST_F(CommandLineTest, AReplayPlaysTheRecordedRunsSeedSceneAndSizeWithoutBeingTold) {
    const fs::path rec = dir / "run.txt", made = dir / "made.json", again = dir / "again.json";
    // `data` names the store's folder, so a new name gives a run a fresh start and the replay
    // cannot profit from what the recording run saved.
    auto run = [&](const std::string& data, const std::string& args) {
        return deadtown("--headless --frames 900 --data-dir " + (dir / data).string() + " " + args);
    };
    // The bot plays while the recording is made: kills, drops and coins come from the seed.
    RunResult r = run("d1", "--autoplay --seed 7 --scene 3 --size 960x540 --record " + rec.string() + " --report " +
                                made.string());
    ASSERT_EQ(r.status, 0) << r.output;
    r = run("d2", "--replay " + rec.string() + " --report " + again.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "a recording of this build plays without a word";
    EXPECT_EQ(slurp(made), slurp(again)) << "the same run, seed and all";
    // The run line is where the replay finds the scene, seed and size, none of which its own
    // command line gives. The leading newline in the search pins it to the start of a line.
    EXPECT_NE(slurp(rec).find("\nrun scene=3 seed=7 size=960x540 version="), std::string::npos);

    r = run("d3", "--replay " + rec.string() + " --seed 8");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--seed 8 differs from the seed 7"), std::string::npos) << r.output;
    EXPECT_EQ(run("d3", "--replay " + rec.string() + " --seed 7").status, 0) << "the same seed given is fine";

    // Another build's recording plays, said once.
    std::string bytes = slurp(rec);
    const size_t at = bytes.find("version=");
    ASSERT_NE(at, std::string::npos) << bytes.substr(0, 200);
    // The length runs from "version=" up to the newline, which stays, so the line after it keeps
    // its place.
    bytes.replace(at, bytes.find('\n', at) - at, "version=0.1-old");
    std::ofstream(rec, std::ios::binary) << bytes;
    // Without this, a run that wrote no report would pass on the one left from the earlier replay.
    fs::remove(again);
    r = run("d4", "--replay " + rec.string() + " --report " + again.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("made by version 0.1-old"), std::string::npos) << r.output;
    EXPECT_EQ(slurp(made), slurp(again));
}

}  // namespace

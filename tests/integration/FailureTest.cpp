// No failure of the deadtown executable passes for success: outputs that cannot be written,
// a store that cannot be saved, a file-size limit, and a report that must parse whatever the
// store holds.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "support/SmallDisk.h"

namespace fs = std::filesystem;

namespace {

// Starts the built executable as a child process, collects what it prints and how it ended, and
// checks that trouble with files, disks or stored values shows in its messages, exit status and
// report. The child is started with fork and execv and not through a shell, so control bytes in an
// argument arrive unchanged and death by a signal can be told from an ordinary exit. Several tests
// open the preference store themselves, to plant values before a run or read them back after it.
// They close it before the next child starts, except where two copies at once are the subject.
struct Outcome {
    int status = -1;     // exit status, or -signal
    std::string output;  // stdout and stderr together
};

// Runs deadtown with `args`; `fileLimit` > 0 sets RLIMIT_FSIZE (bytes) for it first.
Outcome deadtown(const std::vector<std::string>& args, rlim_t fileLimit = 0) {
    int pipefd[2];
    // The early return keeps status -1, which fails a check for 0 or 1.
    if (pipe(pipefd) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Both streams share one pipe, so messages are kept whichever stream they use. The
        // original descriptors can be closed because 1 and 2 now refer to the same pipe.
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        // The limit is set after the fork, so it binds the child and not the test process, and it
        // stays in force across execv.
        if (fileLimit) {
            rlimit lim{fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        // The pointers refer to the strings in `args`, which stay alive until execv replaces the
        // process. execv needs the null pointer at the end to know where the list stops.
        std::vector<char*> argv{const_cast<char*>(DEADTOWN_BINARY)};
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(DEADTOWN_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run or be written a second time.
        _exit(127);
    }
    // The parent has to give up its own write end: while it is open, read() never reports the end
    // and the loop below would hang after the child has gone.
    close(pipefd[1]);
    Outcome r;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    // The wait comes after the pipe is drained, since a child with more output than the pipe holds
    // would block in its write and never exit.
    int st = 0;
    waitpid(pid, &st, 0);
    // An exit with 1 gives 1; a child killed by signal 9 gives -9.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
    return r;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Failure : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dt-fail-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The path is only named here. Tests that plant a store create the folder themselves;
        // others leave that to the game.
        data = (dir / "data").string();
    }
    void TearDown() override {
        std::error_code ec;
        // With the error code a failed removal does not throw, so cleanup cannot change the
        // verdict of the test.
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string data;
};

TEST_F(Failure, AnOutputThatCannotBeWrittenIsAnErrorNamingTheFile) {
    struct Case { std::vector<std::string> args; std::string mentions; };
    // /dev/full can be opened but fails when written to, while a path in a folder that does not
    // exist already fails on opening, so both moments of failure are covered.
    const Case cases[] = {
        {{"--report", "/dev/full"}, "--report: cannot write '/dev/full'"},
        {{"--record", "/dev/full"}, "--record: cannot write '/dev/full'"},
        {{"--screenshot", "/dev/full"}, "cannot write '/dev/full'"},
        {{"--report", "/nonexistent-dir/r.json"}, "'/nonexistent-dir/r.json'"},
        {{"--record", "/nonexistent-dir/r.txt"}, "'/nonexistent-dir/r.txt'"},
        // A name is shown as the bytes it holds, never handed to the terminal to act on.
        {{"--report", "/nonexistent-dir/\x1b[2J\xffr.json"}, "'/nonexistent-dir/\\x1b[2J\\xffr.json'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--scene", "3", "--frames", "5", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = deadtown(args);
        EXPECT_EQ(r.status, 1) << c.mentions << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
    }
    // An unwritable report or recording is found before the first frame: a run of a
    // hundred million frames ends at once.
    for (const char* flag : {"--report", "--record"}) {
        Outcome r = deadtown({"--headless", "--scene", "3", "--frames", "100000000", "--data-dir", data, flag,
                          "/nonexistent-dir/x"});
        EXPECT_EQ(r.status, 1) << flag << ": " << r.output;
    }
}

TEST_F(Failure, AFileSizeLimitFailsTheWriteWithAMessageInsteadOfKillingTheGame) {
    // The limit applies to each file the child writes, the store included. This run without a
    // limit creates the store first, so the limited one does not have to.
    ASSERT_EQ(deadtown({"--headless", "--scene", "3", "--frames", "2", "--data-dir", data}).status, 0);
    const std::string record = (dir / "rec.txt").string();
    // 600 frames write some 5 KB of recording; the limit lets through 2 KB.
    Outcome r = deadtown({"--headless", "--scene", "3", "--frames", "600", "--data-dir", data, "--record", record}, 2048);
    // Exceeding the limit raises SIGXFSZ, which by default kills the process and would show here
    // as a negative status. Status 1 means the write came back with an error instead, the one
    // worded "File too large".
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("--record: cannot write '" + record + "': File too large"), std::string::npos) << r.output;
}

TEST_F(Failure, AStoreThatCannotBeSavedSaysSoOnceAndTheRunFails) {
    SmallDisk disk(data, 256 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why();
    // This run leaves the store with its rows in place, BOMB among them. The UPDATE below relies
    // on that: with no matching row it would still return SQLITE_OK and change nothing.
    ASSERT_EQ(deadtown({"--headless", "--scene", "3", "--frames", "2", "--data-dir", data}).status, 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 5 WHERE key = 'BOMB'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // The disk is filled only now because creating and editing the store needs free space.
    disk.fill();
    // A run that changes what it saves: the survivor throws its grenades (G taps).
    const std::string replay = (dir / "play.txt").string();
    {
        std::ofstream out(replay);
        out << "deadtown-input 1\n";
        // Taps fall on i = 5, 25 and so on up to 585, 30 in all, more than enough to use up the 5
        // grenades stored above.
        for (int i = 0; i < 600; ++i) out << (i % 20 == 5 ? "f kt=103 m=0,0\n" : "f m=0,0\n");
    }
    Outcome r = deadtown({"--headless", "--scene", "3", "--frames", "600", "--seed", "5", "--data-dir", data, "--replay",
                          replay});
    EXPECT_LE(count(r.output, "prefs.sqlite3"), 2) << "told at open and at the end, not at each write:\n" << r.output;
    EXPECT_NE(r.output.find("progress will not be saved"), std::string::npos) << r.output;
    EXPECT_EQ(fs::exists(fs::path(data) / "prefs.sqlite3"), true);
    // A full disk must not be taken for a damaged store: the file stays under its name and no copy
    // is moved aside.
    for (auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    EXPECT_NE(r.output.find("not saved (BOMB"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, 1) << r.output;
}

TEST_F(Failure, TheReportIsValidJsonWhateverKeysTheStoreHolds) {
    // sqlite3_open creates a missing file but not a missing folder.
    fs::create_directories(data);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, ?2)", -1, &st, nullptr);
        // The length 9 counts "nul", the NUL and "after" as 3 + 1 + 5; without it the string would
        // end at the NUL. The keys get the values 1 to 8 in this order, so a value in the report
        // tells which key it belongs to.
        const std::string keys[] = {std::string("bad\xff\xfe utf8"), std::string("nul\0after", 9),
                                    "esc\x1b[31m", "quote\" back\\slash", "caf\xc3\xa9", "surrogate\xed\xa0\x80",
                                    "overlong\xc0\xaf", "cut\xe2\x82"};
        int v = 0;
        for (auto& k : keys) {
            // Passing the byte count carries the key past its NUL, and SQLITE_TRANSIENT has SQLite
            // take its own copy of the bytes.
            sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, ++v);
            ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
            // A statement that has run must be reset before new values can be bound to it.
            sqlite3_reset(st);
        }
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    const fs::path report = dir / "r.json";
    Outcome r = deadtown({"--headless", "--scene", "0", "--frames", "2", "--data-dir", data, "--report", report.string()});
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json j;
    // The parser throws on invalid UTF-8 as well as on bad syntax, so this one step also covers
    // the surrogate, overlong and cut keys, which have no check of their own below.
    ASSERT_NO_THROW(j = nlohmann::json::parse(slurp(report))) << slurp(report);
    auto& prefs = j.at("prefs");
    EXPECT_EQ(prefs.value(std::string("nul\0after", 9), 0), 2) << "a NUL does not cut the key";
    EXPECT_EQ(prefs.value("caf\xc3\xa9", 0), 5) << "valid UTF-8 passes as it is";
    // Each of the two invalid bytes turns into one U+FFFD, the bytes EF BF BD. The default of 0
    // stands for a missing key, as stored values start at 1.
    EXPECT_EQ(prefs.value("bad\xef\xbf\xbd\xef\xbf\xbd utf8", 0), 1);
    EXPECT_EQ(prefs.value("quote\" back\\slash", 0), 4);
    EXPECT_EQ(prefs.value("esc\x1b[31m", 0), 3);
}

}  // namespace

namespace {

TEST_F(Failure, AStoredLevelOutOfRangePlaysAsALiveSurvivorInTheShopAndTheMission) {
    // The expected figures fit a max_hp of level + 2, held to the int range: level 1 gives 3,
    // 2147483645 gives exactly 2147483647, and 2147483647 would overflow but stays at that limit.
    // Stored levels below 1 play as 1.
    struct Case { int64_t stored; const char* scene; const char* level; const char* maxHp; };
    for (const Case& c : {Case{2147483645, "2", "\"level\": 2147483645,", "\"max_hp\": 2147483647,"},
                          Case{2147483647, "3", "\"level\": 2147483647,", "\"max_hp\": 2147483647,"},
                          Case{0, "3", "\"level\": 1,", "\"max_hp\": 3,"},
                          Case{-3, "2", "\"level\": 1,", "\"max_hp\": 3,"}}) {
        SCOPED_TRACE(testing::Message() << "LEVEL " << c.stored << ", scene " << c.scene);
        // The previous case's run may have saved into this store, so each case builds its own from
        // nothing.
        fs::remove_all(data);
        fs::create_directories(data);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                          "INSERT INTO prefs VALUES ('LEVEL', " + std::to_string(c.stored) + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const fs::path report = dir / "r.json";
        Outcome r = deadtown({"--headless", "--scene", c.scene, "--frames", "60", "--seed", "5", "--data-dir", data,
                              "--report", report.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string j = slurp(report);
        EXPECT_NE(j.find(c.level), std::string::npos) << j;
        EXPECT_NE(j.find(c.maxHp), std::string::npos) << j;
        // The quote directly before hp keeps this search from matching max_hp.
        EXPECT_EQ(j.find("\"hp\": 0,"), std::string::npos) << j;
    }
}

TEST_F(Failure, ASecondCopyOnOneDataDirectorySaysSoOnceAndLeavesTheFirstCopysProgress) {
    // The test process itself plays the first copy: it holds the store open while the child runs.
    auto first = engine::openPrefStore(data);
    ASSERT_TRUE(first.messages.empty()) << first.messages[0];
    first.store->setInt("COIN", 3072);
    // The second copy plays a mission whose start saves, and leaves it for a fresh one.
    Outcome r = deadtown({"--headless", "--scene", "3", "--frames", "120", "--seed", "5", "--data-dir", data});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(count(r.output, "another copy of the game is using the data directory"), 1) << r.output;
    EXPECT_EQ(count(r.output, "deadtown:"), 1) << "nothing more is said:\n" << r.output;
    // The store has to be released before it is opened again, or the test would become a second
    // copy beside itself.
    first.store.reset();
    auto after = engine::openPrefStore(data);
    EXPECT_EQ(after.store->getInt("COIN"), 3072);
    // LEVEL is among the keys a mission saves at its start, as the last check of this test shows,
    // so its absence means the child's save never reached the store.
    EXPECT_FALSE(after.store->hasKey("LEVEL")) << "the second copy wrote nothing";
    after.store.reset();
    // With the first copy gone, the next run saves as always.
    Outcome next = deadtown({"--headless", "--scene", "3", "--frames", "120", "--seed", "5", "--data-dir", data});
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(count(next.output, "another copy"), 0) << next.output;
    EXPECT_TRUE(engine::openPrefStore(data).store->hasKey("LEVEL"));
}

TEST_F(Failure, ADataDirectoryBehindALinkOnAnotherDiskIsSaved) {
    SmallDisk disk(dir / "other-disk", 1 << 20);
    if (!disk.available()) GTEST_SKIP() << disk.why();
    // The link leads to the small disk, and the deadtown folder below it does not exist yet, so
    // the game has to create it through the link.
    fs::create_directory_symlink(dir / "other-disk", dir / "home");
    const std::string linked = (dir / "home" / "deadtown").string();
    Outcome r = deadtown({"--headless", "--scene", "3", "--frames", "120", "--seed", "5", "--data-dir", linked});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(count(r.output, "deadtown:"), 0) << r.output;
    EXPECT_TRUE(engine::openPrefStore(linked).store->hasKey("LEVEL"));
}

TEST_F(Failure, ABrokenMapAtAHeadlessStartEndsTheRunWithItsErrorsAndNothingOutlivesTheEngine) {
    const std::string map = (dir / "broken.tmj").string();
    // The text stops where a value is due, so parsing fails at the end of the input. The unnamed
    // stream closes with the statement, which puts the bytes in the file before the child reads
    // it.
    std::ofstream(map) << "{\"type\": \"map\", \"width\": ";
    // The run's record always watches, the bot and the scene pictures when asked: each is
    // gone before the engine (the sanitizers see any use of it after).
    for (const std::vector<std::string>& more : {std::vector<std::string>{}, {"--autoplay"}, {"--shots", dir.string()}}) {
        // No --scene is given, because the command line refuses it together with --map.
        std::vector<std::string> args{"--headless", "--frames", "30", "--data-dir", data, "--map", map};
        args.insert(args.end(), more.begin(), more.end());
        Outcome r = deadtown(args);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("'" + map + "': not valid JSON"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("outlive"), std::string::npos) << r.output;
        // This can only find something in a build with AddressSanitizer, whose reports go to
        // stderr and so end up in the output.
        EXPECT_EQ(r.output.find("AddressSanitizer"), std::string::npos) << r.output;
    }
}

}  // namespace

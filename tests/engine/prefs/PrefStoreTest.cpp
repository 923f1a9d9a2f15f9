// The preference store on disk: durable, crash-safe, and never the reason the game won't start.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "support/TimeBudget.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Opens a store in a directory of its own, changes values, closes it and opens it again to see
// what reached the disk. openPrefStore returns the store together with its messages, and an empty
// list means an open without trouble. A store closes when its result leaves scope, so the inner
// braces decide when the next open may start. The directory is named after the process and the
// test, so parallel runs do not meet.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dt-prefs-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    // A test may have taken write permission from the directory, and its files could not be
    // deleted without giving it back first. The error_code overloads keep a missing directory from
    // throwing.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(PrefStoreTest, ValuesSurviveClosingAndReopening) {
    {
        auto r = openPrefStore(dir.string());
        ASSERT_TRUE(r.messages.empty());
        EXPECT_FALSE(r.store->hasKey("COIN"));
        EXPECT_EQ(r.store->getInt("COIN", 7), 7);
        r.store->setInt("COIN", 12);
        r.store->setInt("LEVEL", INT32_MIN);
        // The same key a second time replaces the value, so three keys are counted at the end, not
        // four.
        r.store->setInt("COIN", 13);
        // Quotes and SQL in a key must be stored as plain text; spliced into a statement they
        // would break it.
        r.store->setInt("it's \"odd\"; DROP TABLE prefs;--", INT32_MAX);
    }
    auto r = openPrefStore(dir.string());
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.store->getInt("COIN"), 13);
    EXPECT_EQ(r.store->getInt("LEVEL"), INT32_MIN);
    EXPECT_EQ(r.store->getInt("it's \"odd\"; DROP TABLE prefs;--"), INT32_MAX);
    EXPECT_EQ(r.store->all().size(), 3u);
}

TEST_F(PrefStoreTest, AKilledWriterLeavesEveryKeyWithItsOldOrNewValue) {
    constexpr int kKeys = 50;
    constexpr int kRoundsBeforeKill = 3;
    {
        // Every key exists before the writer starts, so a key missing later was lost. This store
        // is closed before the fork because an SQLite connection must not be carried into a child
        // process.
        auto r = openPrefStore(dir.string());
        for (int k = 0; k < kKeys; ++k) r.store->setInt("k" + std::to_string(k), 0);
    }
    int rounds[2];
    ASSERT_EQ(pipe(rounds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(rounds[0]);
        auto r = openPrefStore(dir.string());
        // Each round writes round+1 into every key and then says so; the parent kills us
        // part-way through a later one.
        for (int round = 0; round < 100000; ++round) {
            // k0 is written first in each round, so its value is the number of the round last
            // begun.
            for (int k = 0; k < kKeys; ++k) r.store->setInt("k" + std::to_string(k), round + 1);
            char done = 1;
            (void)!write(rounds[1], &done, 1);
        }
        // Leaves without running the test framework's exit code a second time in the child.
        // Getting here means the kill came too late, which the WIFSIGNALED check reports.
        _exit(0);
    }
    // With the parent's write end closed, read returns 0 once the child is gone, so the loop below
    // ends early if the writer dies.
    close(rounds[1]);
    // However slow the disk's syncs are, the kill comes once some rounds are on disk, inside
    // the next; the limit only keeps a writer that never writes from stalling the suite.
    int finished = 0;
    const auto limit = testtime::within(60);
    pollfd p{rounds[0], POLLIN, 0};
    char done[64];
    ssize_t n = 0;
    // Each byte stands for one finished round, and a single read may bring several, so the byte
    // count is added.
    while (finished < kRoundsBeforeKill && poll(&p, 1, testtime::msLeft(limit)) > 0 &&
           (n = read(rounds[0], done, sizeof done)) > 0)
        finished += static_cast<int>(n);
    // Up to 5 ms of random delay, so that the kill falls at a different point of a round from run
    // to run.
    usleep(static_cast<useconds_t>(std::random_device{}() % 5000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(rounds[0]);
    ASSERT_GE(finished, kRoundsBeforeKill) << "the writer finished too few rounds in the time allowed";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it could be killed";

    auto r = openPrefStore(dir.string());
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    auto values = r.store->all();
    ASSERT_EQ(values.size(), static_cast<size_t>(kKeys));
    // Writes go in order, so the keys read as one round for a prefix and the round before after.
    int first = values["k0"];
    RecordProperty("rounds_before_kill", first);
    // k0 may be ahead of the finished count, since a round can be cut off after its first write,
    // but must not be behind it.
    EXPECT_GE(first, finished) << "a round the writer had finished was lost";
    for (int k = 0; k < kKeys; ++k) {
        int v = values["k" + std::to_string(k)];
        // If the kill comes after k19 in round 5, k0 to k19 hold 5 and k20 to k49 still hold 4.
        // Any other value is a lost or torn write.
        EXPECT_TRUE(v == first || v == first - 1) << "k" << k << " = " << v << ", k0 = " << first;
    }
}

TEST_F(PrefStoreTest, AFileOfRandomBytesIsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(dir);
    fs::path file = dir / "prefs.sqlite3";
    std::string junk(8192, '\0');
    // A fixed seed gives the same junk in every run.
    std::mt19937 gen(7);
    for (auto& c : junk) c = static_cast<char>(gen());
    std::ofstream(file, std::ios::binary) << junk;

    auto r = openPrefStore(dir.string());
    ASSERT_EQ(r.messages.size(), 1u);
    const std::string& m = r.messages[0];
    EXPECT_NE(m.find(file.string()), std::string::npos) << m;
    EXPECT_NE(m.find(".damaged-"), std::string::npos) << m;
    EXPECT_TRUE(r.store->all().empty());
    // The replacement must be a real file again, not a store that forgets everything at exit.
    EXPECT_NE(r.store->location(), "memory");
    r.store->setInt("COIN", 1);
    // The damaged bytes are kept beside it, untouched.
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos &&
            e.path().filename().string().find("-wal") == std::string::npos) {
            ++aside;
            std::ifstream in(e.path(), std::ios::binary);
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, junk);
        }
    EXPECT_EQ(aside, 1);
}

TEST_F(PrefStoreTest, AnUnwritableDirectoryIsToldAndKeepsWhatItCanRead) {
    if (geteuid() == 0) {
        // root writes anywhere; a path through a regular file is unwritable for everyone.
        fs::create_directories(dir);
        // No directory can be created below a regular file, so the store has nowhere to save and
        // must hold its values in memory.
        std::ofstream(dir / "file") << "x";
        auto r = openPrefStore((dir / "file" / "deadtown").string());
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_NE(r.messages[0].find((dir / "file" / "deadtown").string()), std::string::npos) << r.messages[0];
        r.store->setInt("COIN", 3);
        EXPECT_EQ(r.store->getInt("COIN"), 3);
        return;
    }
    {
        auto r = openPrefStore(dir.string());
        r.store->setInt("LEVEL", 4);
    }
    // The existing file can still be opened, but nothing new can be created beside it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto r = openPrefStore(dir.string());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.store->getInt("LEVEL"), 4);
}

TEST_F(PrefStoreTest, AReadOnlyStoreIsReadAndKeptNotMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
    {
        auto r = openPrefStore(dir.string());
        r.store->setInt("COIN", 9);
    }
    fs::path file = dir / "prefs.sqlite3";
    // The directory itself stays writable, so moving the file aside would be possible; the test
    // shows that it is not done.
    fs::permissions(file, fs::perms::owner_read);
    auto r = openPrefStore(dir.string());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find(file.string()), std::string::npos) << r.messages[0];
    EXPECT_EQ(r.store->getInt("COIN"), 9);
    EXPECT_TRUE(fs::exists(file));
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}

}  // namespace

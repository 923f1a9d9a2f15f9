// A store that is only unreachable for a moment (a full disk, a lock, a read-only mount) is
// kept where it is and read; only a file SQLite calls damaged is moved aside.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "support/SmallDisk.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Puts a store into one kind of trouble at a time, opens it and checks what it says, which values
// it still gives and whether its bytes stay in place. check does this for the table entries; the
// other tests drive SqlitePrefStore themselves through failure and recovery. Messages come by two
// ways: those of opening in the result, later ones through the callback from collect into the list
// later. The trouble comes from a second SQLite connection, a SmallDisk, symbolic links or raw
// writes. Inner braces close a store before its last messages are checked or the directory is
// opened again.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// With the error_code, a directory that is missing or cannot be read gives an empty walk and the
// answer false instead of an exception.
bool anyDamagedCopy(const fs::path& dir) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

class StoreTrouble : public ::testing::Test {
public:
    void SetUp() override {
        root = fs::temp_directory_path() / ("dt-trouble-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Named but not created: a case may first put a disk, a link or a broken file there, or
        // leave it to the store.
        dir = root / "data";
        file = dir / "prefs.sqlite3";
    }
    void TearDown() override {
        // The connection may hold a file on the small disk and the disk lies under root, so they
        // are let go in this order before the folder is deleted.
        if (locker) sqlite3_close(locker);
        disk.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A healthy store holding a little progress, closed.
    void seed() {
        auto r = openPrefStore(dir.string());
        ASSERT_TRUE(r.messages.empty()) << r.messages[0];
        // check looks for exactly these three values, so change them together.
        r.store->setInt("COIN", 123);
        r.store->setInt("LEVEL", 3);
        r.store->setInt("BOMB", 50);
    }
    // Messages said later, by the store: what a run's stderr would show.
    PrefStoreMessages collect() {
        // The callback writes into this fixture and may be called while a store is being
        // destroyed, so a store must not outlive the test. The lost flag is kept as a prefix,
        // which lets a test tell the two kinds of message apart by text.
        return [this](const std::string& m, bool lost) { later.push_back((lost ? "lost: " : "") + m); };
    }

    // One row of a table: make brings about the trouble before the store is opened, and the flags
    // say how the store must answer it.
    struct Kind {
        const char* name;
        std::function<void(StoreTrouble&)> make;
        // Also picks the message expected at open: "moved it to" when true, "progress will not be
        // saved" when false.
        bool movedAside;
        bool valuesRead;      // kept with the seeded values readable
        const char* watched = nullptr;  // under the test's folder, a file whose bytes must not
                                        // change; null: the store itself
    };
    // Runs one case from start to finish: make the trouble, note the bytes, open and read, close,
    // compare, clear up. It leaves no data directory behind, so cases can follow one another in
    // one test.
    void check(const Kind& k) {
        SCOPED_TRACE(k.name);
        k.make(*this);
        fs::path watched = k.watched ? root / k.watched : file;
        std::error_code ec;
        const bool existed = fs::exists(watched, ec);
        // Read before the store is opened, since opening is what might change the bytes. A file
        // that does not exist yet counts as empty, and existed remembers the difference.
        const std::string before = existed ? slurp(watched) : "";
        {
            // The store is closed at the end of this block, so the comparisons below also cover
            // anything written or said while closing.
            auto r = openPrefStore(dir.string(), "prefs.sqlite3", collect());
            ASSERT_EQ(r.messages.size(), 1u) << "one message either way";
            EXPECT_NE(r.messages[0].find(k.movedAside ? "moved it to" : "progress will not be saved"), std::string::npos)
                << r.messages[0];
            if (k.valuesRead) {
                EXPECT_EQ(r.store->getInt("COIN"), 123);
                EXPECT_EQ(r.store->getInt("LEVEL"), 3);
                EXPECT_EQ(r.store->getInt("BOMB"), 50);
            } else {
                // Either a fresh store after the move or one that refused the file; both start
                // with no values.
                EXPECT_TRUE(r.store->all().empty());
            }
        }
        EXPECT_EQ(anyDamagedCopy(dir), k.movedAside);
        if (k.movedAside) {
            for (auto& e : fs::directory_iterator(dir)) {
                std::string name = e.path().filename().string();
                // SQLite's companion files may be moved along under similar names; the bytes noted
                // before belong to the main file alone.
                if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
                    name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos) {
                    EXPECT_TRUE(slurp(e.path()) == before) << "the damaged file is kept byte for byte";
                }
            }
        } else {
            // Covers both directions: a kept file must not vanish, and a link's missing target
            // must not be created.
            EXPECT_EQ(fs::exists(watched, ec), existed);
            if (existed) {
                EXPECT_TRUE(slurp(watched) == before) << "the kept file's bytes changed";
            }
        }
        // GoogleTest evaluates the streamed text only when the check fails, so later[0] is not
        // touched while the list is empty.
        EXPECT_TRUE(later.empty()) << later[0];
        // Closing the connection rolls back its open transaction and ends its lock. Then the disk
        // goes, then the folder, so the next case starts from nothing.
        if (locker) sqlite3_close(locker);
        locker = nullptr;
        disk.reset();
        fs::remove_all(dir);
        later.clear();
    }

    fs::path root, dir, file;
    std::unique_ptr<SmallDisk> disk;
    sqlite3* locker = nullptr;
    std::vector<std::string> later;
};

// Overwrites 64 bytes at the start of a page, counting pages of 4096 bytes from 0: page 1 begins
// at byte 4096. Opening for both input and output keeps the rest of the file, where output alone
// would empty it.
void corruptPage(const fs::path& file, size_t page) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(4096 * page));
    std::string junk(64, '\xee');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST_F(StoreTrouble, OnlyAFileSqliteCallsDamagedIsMovedAside) {
    const Kind kinds[] = {
        {"random bytes",
         [](StoreTrouble& t) {
             fs::create_directories(t.dir);
             std::string junk(8192, '\0');
             std::mt19937 gen(7);
             for (auto& c : junk) c = static_cast<char>(gen());
             std::ofstream(t.file, std::ios::binary) << junk;
         },
         true, false},
        {"a damaged page",
         [](StoreTrouble& t) {
             t.seed();
             // The first page, with SQLite's header, stays whole, so the file still looks like a
             // database and the damage shows only once the second page is read.
             corruptPage(t.file, 1);
         },
         true, false},
        {"a header and nothing else",
         [](StoreTrouble& t) {
             fs::create_directories(t.dir);
             // The explicit length 16 keeps the zero byte that ends SQLite's header string. With
             // 84 more bytes the file is exactly the 100 bytes of a header, its fields filled with
             // nonsense.
             std::ofstream(t.file, std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(84, '\xff');
         },
         true, false},
        {"a -wal that is a directory",
         [](StoreTrouble& t) {
             t.seed();
             // SQLite cannot use a directory as its log, but the store itself is whole, so it must
             // stay and be read.
             fs::create_directories(t.dir / "prefs.sqlite3-wal");
         },
         false, true},
        {"an exclusive lock held by another program",
         [](StoreTrouble& t) {
             t.seed();
             ASSERT_EQ(sqlite3_open(t.file.c_str(), &t.locker), SQLITE_OK);
             // In WAL mode an exclusive transaction would still let readers in. Going back to the
             // DELETE journal first makes the lock shut out readers as well, and the values must
             // be readable even then.
             ASSERT_EQ(sqlite3_exec(t.locker, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         false, true},
        {"a symbolic link to a file elsewhere",
         [](StoreTrouble& t) {
             fs::create_directories(t.dir);
             // The link's target is the watched file here: it is neither read as a store nor
             // written through the link.
             std::ofstream(t.root / "elsewhere.txt") << "someone else's file";
             fs::create_symlink(t.root / "elsewhere.txt", t.file);
         },
         false, false, "elsewhere.txt"},
        {"a dangling symbolic link",
         [](StoreTrouble& t) {
             fs::create_directories(t.dir);
             // Neither the target nor its folder exists, and the watched path checks that the
             // folder is not made.
             fs::create_symlink(t.root / "nowhere" / "prefs", t.file);
         },
         false, false, "nowhere"},
        {"a -wal that is a symbolic link",
         [](StoreTrouble& t) {
             t.seed();
             // The main file is healthy, yet none of its values are expected: a linked log makes
             // the store refuse the whole set. The main file's bytes must still stay as they were.
             fs::create_symlink(t.root / "elsewhere-wal", t.dir / "prefs.sqlite3-wal");
         },
         false, false},
    };
    for (const Kind& k : kinds) check(k);
    // check clears the data directory but not root, so anything made through a link by an earlier
    // case would still be found here.
    EXPECT_FALSE(fs::exists(root / "elsewhere-wal")) << "nothing is made outside the data directory";
    EXPECT_FALSE(fs::exists(root / "elsewhere.txt-wal"));
}

TEST_F(StoreTrouble, OnASmallDiskAFullOrReadOnlyDiskKeepsTheStore) {
    // The small disk is not available everywhere; a throwaway one tells whether it is, and why
    // not.
    if (!SmallDisk(root / "probe", 4096).available()) GTEST_SKIP() << SmallDisk(root / "probe", 4096).why();
    const Kind kinds[] = {
        {"a full disk",
         [](StoreTrouble& t) {
             // The disk must be in place before seeding, so that the store lies on it, and is
             // filled only afterwards, since seeding needs the space.
             t.disk = std::make_unique<SmallDisk>(t.dir, 256 * 1024);
             t.seed();
             t.disk->fill();
         },
         false, true},
        {"a read-only disk",
         [](StoreTrouble& t) {
             t.disk = std::make_unique<SmallDisk>(t.dir, 256 * 1024);
             t.seed();
             ASSERT_TRUE(t.disk->remount(/*readOnly=*/true));
         },
         false, true},
    };
    for (const Kind& k : kinds) check(k);
}

TEST_F(StoreTrouble, ProgressKeptOnAFullDiskIsSavedOnceSpaceIsFreed) {
    disk = std::make_unique<SmallDisk>(dir, 256 * 1024);
    if (!disk->available()) GTEST_SKIP() << disk->why();
    seed();
    disk->fill();
    {
        auto r = openPrefStore(dir.string(), "prefs.sqlite3", collect());
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_NE(r.messages[0].find(file.string()), std::string::npos) << r.messages[0];
        auto& store = static_cast<SqlitePrefStore&>(*r.store);
        // With no wait between tries, the first write after space is freed can already reach the
        // disk, and the test need not sleep.
        store.setRetryInterval(0);
        // The values alternate between 124 and 125. The last i is 599, which is odd, so 125 is
        // what must be read and later saved.
        for (int i = 0; i < 600; ++i) store.setInt("COIN", 124 + i % 2);
        store.setInt("EXP", 7);
        EXPECT_TRUE(later.empty()) << "told once, at open: " << later[0];
        EXPECT_EQ(store.getInt("COIN"), 125) << "the game reads what it wrote";
        disk->free();
        // One successful write has to carry the waiting COIN and EXP with it: nothing is left
        // unsaved, and the recovery is told once.
        store.setInt("BOMB", 49);
        EXPECT_EQ(store.unsavedChanges(), 0u);
        ASSERT_EQ(later.size(), 1u);
        EXPECT_NE(later[0].find("saving again"), std::string::npos) << later[0];
    }
    // Only a new open proves that the values are on disk, since the store above also answers from
    // memory.
    auto r = openPrefStore(dir.string());
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.store->getInt("COIN"), 125);
    EXPECT_EQ(r.store->getInt("LEVEL"), 3);
    EXPECT_EQ(r.store->getInt("EXP"), 7);
    EXPECT_EQ(r.store->getInt("BOMB"), 49);
}

TEST_F(StoreTrouble, ADiskThatFillsMidRunIsToldOnceAndWhatWasNotSavedIsToldAtTheEnd) {
    disk = std::make_unique<SmallDisk>(dir, 256 * 1024);
    if (!disk->available()) GTEST_SKIP() << disk->why();
    {
        auto r = openPrefStore(dir.string(), "prefs.sqlite3", collect());
        ASSERT_TRUE(r.messages.empty());
        auto& store = static_cast<SqlitePrefStore&>(*r.store);
        store.setRetryInterval(0);
        // Saved while there is still room, so it must outlast everything that fails after it.
        store.setInt("LEVEL", 4);
        disk->fill();
        // Enough distinct keys that the journal must grow into the full disk.
        for (int i = 0; i < 200; ++i) store.setInt("key" + std::to_string(i), i);
        EXPECT_GT(store.unsavedChanges(), 0u);
        // Many of the writes above may fail, but the player is told once.
        ASSERT_EQ(later.size(), 1u);
        EXPECT_NE(later[0].find("cannot save"), std::string::npos) << later[0];
    }
    // The second message comes from closing the store while the disk is still full, with changes
    // that were never saved.
    ASSERT_EQ(later.size(), 2u);
    // rfind with position 0 matches only at the start, so this asks whether the message begins
    // with the prefix.
    EXPECT_EQ(later[1].rfind("lost: ", 0), 0u) << later[1];
    // Space is freed before opening again, so that an open without messages can be expected.
    disk->free();
    auto r = openPrefStore(dir.string());
    EXPECT_TRUE(r.messages.empty()) << r.messages[0];
    EXPECT_EQ(r.store->getInt("LEVEL"), 4) << "what was saved before the disk filled is still there";
}

TEST_F(StoreTrouble, ALockReleasedLaterLetsThePendingChangesThrough) {
    seed();
    // The lock is taken before the store opens, so the store starts out unable to save.
    ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto r = openPrefStore(dir.string(), "prefs.sqlite3", collect());
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_NE(r.messages[0].find("locked"), std::string::npos) << r.messages[0];
        auto& store = static_cast<SqlitePrefStore&>(*r.store);
        store.setRetryInterval(0);
        store.setInt("COIN", 200);
        EXPECT_EQ(store.unsavedChanges(), 1u);
        // Ending the transaction and closing the connection frees the file. The next setInt then
        // takes the waiting COIN along with BOMB, and the count falls from 1 to 0.
        sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(locker);
        locker = nullptr;
        store.setInt("BOMB", 10);
        EXPECT_EQ(store.unsavedChanges(), 0u);
    }
    auto r = openPrefStore(dir.string());
    EXPECT_EQ(r.store->getInt("COIN"), 200);
    EXPECT_EQ(r.store->getInt("BOMB"), 10);
    EXPECT_EQ(r.store->getInt("LEVEL"), 3);
}

TEST(ReadOnlyUri, IsAbsoluteNormalisedAndPercentEncoded) {
    struct Case { std::string path, uri; };
    // Doubled slashes, "." and "b/.." are folded away. A bare ? or # would begin a URI's query or
    // fragment, so they become %3F and %23, and é becomes its two UTF-8 bytes, %C3%A9. The last
    // case shows which marks stay as they are.
    for (const Case& c : {Case{"//tmp//a/./b/../prefs.sqlite3", "file:///tmp/a/prefs.sqlite3"},
                          Case{"/x/y z%?#é", "file:///x/y%20z%25%3F%23%C3%A9"},
                          Case{"/a-b_c.d~e", "file:///a-b_c.d~e"}})
        EXPECT_EQ(SqlitePrefStore::readOnlyUri(c.path), c.uri) << c.path;
    // A relative path is completed from the current directory, which differs between runs, so only
    // the beginning and the end can be checked.
    std::string relative = SqlitePrefStore::readOnlyUri("rel/prefs");
    EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
    EXPECT_NE(relative.find("/rel/prefs"), std::string::npos) << relative;
}

TEST_F(StoreTrouble, AStoreOnAReadOnlyDiskIsReadWhateverSlashesTheDirectoryIsGivenWith) {
    disk = std::make_unique<SmallDisk>(dir, 256 * 1024);
    if (!disk->available()) GTEST_SKIP() << disk->why();
    seed();
    ASSERT_TRUE(disk->remount(/*readOnly=*/true));
    // Three spellings of one directory: a doubled slash in front, two at the end, and a way out of
    // it and back in. Each must find the seeded COIN, with the one message about not saving.
    for (std::string given : {"/" + dir.string(), dir.string() + "//", (dir / "." / ".." / "data").string()}) {
        auto r = openPrefStore(given);
        EXPECT_EQ(r.messages.size(), 1u) << given;
        EXPECT_EQ(r.store->getInt("COIN"), 123) << given;
    }
}

TEST_F(StoreTrouble, ADataDirectoryBehindSymbolicLinksIsWrittenLikeAnyOther) {
    // A home on another disk, reached through a link, with a link inside it as well.
    disk = std::make_unique<SmallDisk>(root / "other-disk", 256 * 1024);
    if (!disk->available()) GTEST_SKIP() << disk->why();
    fs::create_directories(root / "other-disk" / "real-share");
    fs::create_directory_symlink(root / "other-disk", root / "home");
    // A relative link is resolved from the folder that holds it, so home/share leads to
    // other-disk/real-share.
    fs::create_directory_symlink("real-share", root / "other-disk" / "share");
    // The fixture's paths now go through both links. The last folder does not exist yet, so the
    // store must create it at the far end.
    dir = root / "home" / "share" / "deadtown";
    file = dir / "prefs.sqlite3";
    {
        auto r = openPrefStore(dir.string(), "prefs.sqlite3", collect());
        ASSERT_TRUE(r.messages.empty()) << r.messages[0];
        r.store->setInt("COIN", 77);
        EXPECT_EQ(static_cast<SqlitePrefStore&>(*r.store).unsavedChanges(), 0u);
        EXPECT_EQ(r.store->location(), file.string()) << "messages name the folder as it was given";
    }
    EXPECT_TRUE(later.empty()) << later[0];
    EXPECT_TRUE(fs::exists(root / "other-disk" / "real-share" / "deadtown" / "prefs.sqlite3"));
    auto r = openPrefStore(dir.string());
    EXPECT_TRUE(r.messages.empty()) << r.messages[0];
    EXPECT_EQ(r.store->getInt("COIN"), 77);
    // The store's own file behind a link is still refused, wherever the folder is.
    r.store.reset();
    fs::rename(file, root / "other-disk" / "moved.sqlite3");
    // The companion files would otherwise stay behind under the old name, and the link should be
    // the only trouble. Removing a file that is not there is no error.
    fs::remove(fs::path(file.string() + "-wal"));
    fs::remove(fs::path(file.string() + "-shm"));
    fs::create_symlink(root / "other-disk" / "moved.sqlite3", file);
    auto linked = openPrefStore(dir.string());
    ASSERT_EQ(linked.messages.size(), 1u);
    EXPECT_NE(linked.messages[0].find("is a symbolic link"), std::string::npos) << linked.messages[0];
}

TEST_F(StoreTrouble, ASecondStoreOnOneDirectoryIsToldOnceAndSavesNothing) {
    seed();
    auto first = openPrefStore(dir.string(), "prefs.sqlite3", collect());
    ASSERT_TRUE(first.messages.empty()) << first.messages[0];
    {
        // The first store is still open and holds the directory, even within the same process.
        auto second = openPrefStore(dir.string(), "prefs.sqlite3", collect());
        ASSERT_EQ(second.messages.size(), 1u);
        EXPECT_NE(second.messages[0].find("another copy of the game is using the data directory '" + dir.string() + "'"),
                  std::string::npos)
            << second.messages[0];
        EXPECT_EQ(second.store->getInt("COIN"), 123) << "it plays from the progress it found";
        second.store->setInt("COIN", 2030);
        EXPECT_EQ(second.store->getInt("COIN"), 2030) << "and reads what it wrote";
        // Written while the second store is open: the holder of the directory must be able to go
        // on saving.
        first.store->setInt("COIN", 3072);
    }
    EXPECT_TRUE(later.empty()) << "nothing more is said, at the end either: " << later[0];
    // Closing the first store releases the directory. The value read next is then 3072, not 2030,
    // which shows that the second store's write stayed in memory.
    first.store.reset();
    auto again = openPrefStore(dir.string());
    EXPECT_TRUE(again.messages.empty()) << "the lock goes with the first store: " << again.messages[0];
    EXPECT_EQ(again.store->getInt("COIN"), 3072) << "the first copy's progress stands";
}

TEST_F(StoreTrouble, AKilledHolderOfTheDirectoryNeverBlocksTheNextRun) {
    seed();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        // The child answers only after opening, so the parent cannot run ahead of it; "y" means it
        // opened without trouble and now holds the directory.
        auto r = openPrefStore(dir.string(), "prefs.sqlite3", [](const std::string&, bool) {});
        (void)!write(ready[1], r.messages.empty() ? "y" : "n", 1);
        // Keeps the store open until the kill, which runs no destructor, so nothing in the child
        // can release the directory in an orderly way.
        pause();
        _exit(0);
    }
    // With this end closed, a child that dies early makes the read return 0 and fail the check
    // instead of waiting for ever.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');
    EXPECT_EQ(openPrefStore(dir.string(), "prefs.sqlite3", collect()).messages.size(), 1u) << "held by the child";
    kill(child, SIGKILL);
    // Once the child has been waited for, the system has closed its files and dropped its locks,
    // so the next open does not race with its end.
    waitpid(child, nullptr, 0);
    auto r = openPrefStore(dir.string(), "prefs.sqlite3", collect());
    EXPECT_TRUE(r.messages.empty()) << r.messages[0];
    r.store->setInt("COIN", 5);
    // An open without messages is not enough: the new run must also be able to save.
    EXPECT_EQ(static_cast<SqlitePrefStore&>(*r.store).unsavedChanges(), 0u);
}

}  // namespace

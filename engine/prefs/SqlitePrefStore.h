#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// An exclusive lock on a folder, held while the object lives, released by the system when the
// process dies.
class DirectoryLock {
public:
    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    // False only when another process (or another lock in this one) holds the folder.
    bool take(const std::filesystem::path& dir);

private:
    int fd_ = -1;
};

// The preference store as an SQLite file. Each change is its own committed transaction, so a
// crash (even SIGKILL) leaves every key with its old or its new value.
//
// The store keeps every value in memory as well, so the game reads what it wrote even while
// the file cannot take it: a change that cannot be saved (a full disk, a lock held by
// another program) stays pending and is saved, with the others, by the first write that
// works again. Made by openPrefStore.
class SqlitePrefStore final : public PrefStore {
public:
    // Saves what is still pending, one last try; tells the message sink what was lost.
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool hasKey(const std::string& key) const override;
    int32_t getInt(const std::string& key, int32_t defaultValue = 0) const override;
    void setInt(const std::string& key, int32_t value) override;
    std::map<std::string, int32_t> all() const override { return values_; }
    std::string location() const override { return path_; }

    // Keys whose latest value has not reached the file.
    size_t unsavedChanges() const { return pending_.size(); }
    // While writes fail, how long to wait before trying again (real seconds; default 1).
    void setRetryInterval(double seconds) { retryInterval_ = std::chrono::duration<double>(seconds); }

    // A sqlite "file:" URI for `path` (made absolute and normalised, percent-encoded) that
    // opens it read-only without creating anything beside it.
    static std::string readOnlyUri(const std::string& path);

private:
    friend PrefStoreOpenResult openPrefStore(const std::string&, const std::string&, PrefStoreMessages);
    struct Connection;
    // `troubled`: why the store could not be opened for writing, already told at open.
    // `openPath`: the same file with the folder's links resolved, for SQLite.
    SqlitePrefStore(std::string path, std::string openPath, std::unique_ptr<Connection> connection, std::map<std::string, int32_t> values,
                    bool mayRetry, PrefStoreMessages messages, std::string troubled = {});
    // Writes every pending change in one transaction; false when it could not.
    bool savePending(bool lastTry);
    void problem(int code, const std::string& why);
    void say(const std::string& message, bool lost);

    std::string path_;
    std::string openPath_;
    std::unique_ptr<Connection> connection_;
    std::map<std::string, int32_t> values_;
    std::set<std::string> pending_;
    bool mayRetry_;
    PrefStoreMessages messages_;
    std::set<int> causesTold_;
    std::string why_;       // the latest reason writes fail; empty while they work
    bool troubled_ = false;  // writes fail and nothing has been saved since
    bool toldAtOpen_ = false;  // the trouble was told at open: no more of it until a save works
    std::chrono::duration<double> retryInterval_{1.0};
    std::chrono::steady_clock::time_point nextTry_{};
    DirectoryLock lock_;      // the data directory, held for the store's life
    bool lockedOut_ = false;  // another process holds the directory: this one saves nothing
};

}  // namespace engine

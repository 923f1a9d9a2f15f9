#include "engine/prefs/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Quote.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// How long a write waits for another program's lock: at open and at the last save, and a
// much shorter wait while retrying mid-run so the game never stalls on it.
constexpr int kBusyWaitMs = 2000;
constexpr int kRetryBusyWaitMs = 20;

// Damaged means SQLite itself says the file is not a database or is corrupt: nothing else
// (busy, locked, full, I/O, permission, cannot open) is a reason to move a store aside.
bool damaging(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string keyOf(sqlite3_stmt* st, int column) {
    const void* text = sqlite3_column_blob(st, column);
    int bytes = sqlite3_column_bytes(st, column);
    return text ? std::string(static_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
}

std::map<std::string, int32_t> readAll(sqlite3* db, int& code) {
    std::map<std::string, int32_t> out;
    sqlite3_stmt* st = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(st)) == SQLITE_ROW) out[keyOf(st, 0)] = static_cast<int32_t>(sqlite3_column_int64(st, 1));
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace

// One open connection to the file with its prepared statements.
struct SqlitePrefStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }

    // Opens and checks the file. On failure `code` is SQLite's error code (a failed
    // integrity check counts as SQLITE_CORRUPT) and `why` its words.
    static std::unique_ptr<Connection> open(const std::string& path, int& code, std::string& why,
                                            int busyWaitMs = kBusyWaitMs) {
        auto c = std::make_unique<Connection>();
        auto failed = [&](int rc) -> std::unique_ptr<Connection> {
            code = c->db ? sqlite3_extended_errcode(c->db) : rc;
            if ((code & 0xff) == SQLITE_OK) code = rc;
            why = c->db ? sqlite3_errmsg(c->db) : sqlite3_errstr(rc);
            return nullptr;
        };
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
#ifdef SQLITE_OPEN_NOFOLLOW
        flags |= SQLITE_OPEN_NOFOLLOW;
#endif
        int rc = sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
        sqlite3_extended_result_codes(c->db, 1);
        sqlite3_busy_timeout(c->db, busyWaitMs);
        // Checked before anything is written: a damaged file is moved aside byte for byte as it
        // was found. Reading every page proves it is a whole store, not just a valid header.
        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(c->db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return failed(rc);
        rc = sqlite3_step(check);
        std::string verdict = rc == SQLITE_ROW ? keyOf(check, 0) : "";
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return failed(rc);
        if (verdict != "ok") {
            code = SQLITE_CORRUPT;
            why = "integrity check: " + verdict;
            return nullptr;
        }
        // WAL with full sync: a commit is on disk when setInt returns, and a killed process
        // never leaves a half-written page behind.
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
        if ((rc = sqlite3_exec(c->db, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
        rc = sqlite3_prepare_v2(c->db,
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &c->upsert, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
        return c;
    }

    // Runs one statement without results; SQLITE_OK or the error code.
    int exec(const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db);
    }
};

SqlitePrefStore::SqlitePrefStore(std::string path, std::string openPath, std::unique_ptr<Connection> connection,
                                 std::map<std::string, int32_t> values, bool mayRetry, PrefStoreMessages messages,
                                 std::string troubled)
    : path_(std::move(path)),
      openPath_(std::move(openPath)),
      connection_(std::move(connection)),
      values_(std::move(values)),
      mayRetry_(mayRetry),
      messages_(std::move(messages)),
      why_(std::move(troubled)),
      troubled_(!why_.empty()),
      toldAtOpen_(troubled_) {}

SqlitePrefStore::~SqlitePrefStore() {
    if (!pending_.empty()) savePending(/*lastTry=*/true);
    // Without the directory's lock nothing was meant to be saved, and the player was told so.
    if (!pending_.empty() && !lockedOut_) {
        std::string keys;
        for (auto& k : pending_) {
            if (!keys.empty()) keys += ", ";
            keys += k;
        }
        say("preference store " + quotedPath(path_) + ": " + std::to_string(pending_.size()) +
                (pending_.size() == 1 ? " change was" : " changes were") + " not saved (" + keys + "): " + why_,
            /*lost=*/true);
    }
}

void SqlitePrefStore::say(const std::string& message, bool lost) {
    if (messages_) messages_(message, lost);
    else std::fprintf(stderr, "%s\n", message.c_str());
}

void SqlitePrefStore::problem(int code, const std::string& why) {
    why_ = why;
    troubled_ = true;
    if (!toldAtOpen_ && causesTold_.insert(code & 0xff).second)
        say("preference store " + quotedPath(path_) + ": cannot save (" + why + "); progress will not be saved until that clears",
            false);
}

bool SqlitePrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

int32_t SqlitePrefStore::getInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SqlitePrefStore::setInt(const std::string& key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !pending_.count(key)) return;
    values_[key] = value;
    pending_.insert(key);
    // A store in trouble tries again only now and then, so a run of writes costs one attempt.
    if (troubled_ && std::chrono::steady_clock::now() < nextTry_) return;
    savePending(/*lastTry=*/false);
}

bool SqlitePrefStore::savePending(bool lastTry) {
    if (pending_.empty()) return true;
    nextTry_ = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(retryInterval_);
    if (!connection_) {
        if (!mayRetry_) return false;
        int code = 0;
        std::string why;
        connection_ = Connection::open(openPath_, code, why, lastTry ? kBusyWaitMs : kRetryBusyWaitMs);
        if (!connection_) {
            problem(code, why);
            return false;
        }
    }
    sqlite3* db = connection_->db;
    sqlite3_busy_timeout(db, troubled_ && !lastTry ? kRetryBusyWaitMs : kBusyWaitMs);
    int rc = connection_->exec("BEGIN IMMEDIATE");
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        sqlite3_stmt* up = connection_->upsert;
        sqlite3_reset(up);
        sqlite3_bind_text(up, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(up, 2, values_[*it]);
        rc = sqlite3_step(up) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
        sqlite3_reset(up);
    }
    if (rc == SQLITE_OK) rc = connection_->exec("COMMIT");
    if (rc != SQLITE_OK) {
        std::string why = sqlite3_errstr(rc);
        if (!sqlite3_get_autocommit(db)) connection_->exec("ROLLBACK");
        problem(rc, why);
        return false;
    }
    pending_.clear();
    if (troubled_) {
        troubled_ = false;
        toldAtOpen_ = false;
        why_.clear();
        say("preference store " + quotedPath(path_) + ": saving again; every change so far is saved", false);
    }
    return true;
}

std::string SqlitePrefStore::readOnlyUri(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    // Runs of slashes collapse: "//x" at the front would otherwise read as a host name.
    std::string normal;
    for (char c : absolute.lexically_normal().string())
        if (!(c == '/' && !normal.empty() && normal.back() == '/')) normal += c;
    std::string uri = "file://";
    for (unsigned char c : normal) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}

std::string defaultDataDirectory(const std::string& appName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / appName).string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / appName).string();
    return (fs::path(".") / appName).string();
}

namespace {

// A free name beside `path` for a damaged file, so nothing is ever overwritten.
std::string asideName(const fs::path& path) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    for (int n = 0;; ++n) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of string sums.
        std::string suffix = ".damaged-";
        suffix += std::to_string(stamp);
        if (n) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        fs::path p = path;
        p += suffix;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec))) return p.string();
    }
}

bool directoryWritable(const fs::path& dir, std::string& reason) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        reason = "not a directory";
        return false;
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

// The first of the store's own files that is a symbolic link, or empty.
std::string symlinkAmong(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path p = file;
        p += suffix;
        struct stat st {};
        if (lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return p.string();
    }
    return {};
}

// What a store file holds, read without writing or creating anything: first as SQLite
// normally reads (the journal included), then, where that needs a write (the -shm file of a
// store in WAL mode on a full or read-only disk) or a lock another program holds, the main
// file alone as it stands.
std::map<std::string, int32_t> readWhatCanBeRead(const fs::path& file) {
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        std::string uri = SqlitePrefStore::readOnlyUri(file.string()) + mode;
        int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::map<std::string, int32_t> values;
        if (code == SQLITE_OK) values = readAll(db, code);
        sqlite3_close(db);
        if (code == SQLITE_OK) return values;
    }
    return {};
}

}  // namespace

bool DirectoryLock::take(const fs::path& dir) {
#ifdef __EMSCRIPTEN__
    (void)dir;  // one page, one store: nothing to share the folder with
    return true;
#else
    // Held on the folder itself, so no file of its own is made; the system drops it when the
    // process dies, however it dies, so a killed game never blocks the next one.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // nothing to lock: the writes themselves will say what is wrong
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    fd_ = fd;
    return true;
#endif
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

PrefStoreOpenResult openPrefStore(const std::string& directory, const std::string& fileName,
                                  PrefStoreMessages later) {
    PrefStoreOpenResult result;
    fs::path dir(directory);
    fs::path file = dir / fileName;
    // SQLite, told not to follow links, refuses a link anywhere in the path: a home on another
    // disk behind a link is common and fine, so it is given the folder's real path. The store's
    // own files are checked for links here, and SQLite still refuses the store file as a link.
    fs::path openFile = file;
    DirectoryLock lock;
    // The file stays as it is; the store holds what could be read from it. `cause` is the
    // reason, `message` what the player is told.
    auto kept = [&](const std::string& cause, std::string message, bool read, bool mayRetry, bool lockedOut = false) {
        result.messages.push_back(std::move(message));
        std::error_code ec;
        auto values = read && fs::exists(file, ec) ? readWhatCanBeRead(file) : std::map<std::string, int32_t>{};
        auto* store = new SqlitePrefStore(file.string(), openFile.string(), nullptr, std::move(values), mayRetry,
                                          std::move(later), cause);
        store->lock_ = std::move(lock);
        store->lockedOut_ = lockedOut;
        result.store.reset(store);
        return std::move(result);
    };

    if (std::string link = symlinkAmong(file); !link.empty())
        return kept(link + " is a symbolic link", "preference store " + quotedPath(link) +
                        " is a symbolic link; it is not followed and progress will not be saved this run",
                    /*read=*/false, /*mayRetry=*/false);
    std::string reason;
    if (!directoryWritable(dir, reason))
        return kept(reason, "cannot write the data directory " + quotedPath(dir.string()) + " (" + reason +
                        "); progress will not be saved this run",
                    /*read=*/true, /*mayRetry=*/true);
    std::error_code ec;
    if (fs::path real = fs::canonical(dir, ec); !ec) openFile = real / fileName;
    if (!lock.take(dir))
        return kept("another copy of the game is using the data directory",
                    "another copy of the game is using the data directory " + quotedPath(dir.string()) +
                        "; this one plays without saving progress",
                    /*read=*/true, /*mayRetry=*/false, /*lockedOut=*/true);
    // A store file the player made read-only is theirs to keep: read it and write nothing.
    if (fs::exists(file, ec) && access(file.c_str(), W_OK) != 0) {
        const std::string err = std::strerror(errno);
        return kept(err, "cannot write " + quotedPath(file.string()) + " (" + err +
                        "); progress will not be saved this run",
                    /*read=*/true, /*mayRetry=*/true);
    }

    int code = 0;
    std::string why;
    auto connection = SqlitePrefStore::Connection::open(openFile.string(), code, why);
    if (!connection && !damaging(code))
        return kept(why, "preference store " + quotedPath(file.string()) + " cannot be written (" + why +
                        "); it is kept as it is, and progress will not be saved this run until that clears",
                    /*read=*/true, /*mayRetry=*/true);
    if (!connection) {
        std::string aside = asideName(file);
        fs::rename(file, aside, ec);
        if (ec)
            return kept(ec.message(), "preference store " + quotedPath(file.string()) + " is damaged (" + why +
                            ") and could not be moved aside (" + ec.message() + "); progress will not be saved this run",
                        /*read=*/false, /*mayRetry=*/false);
        // The journal files belong to the damaged store; a new store must not replay them.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            fs::path side = file;
            side += suffix;
            if (fs::exists(fs::symlink_status(side, ec))) {
                fs::path sideAside = aside;
                sideAside += suffix;
                fs::rename(side, sideAside, ec);
            }
        }
        result.messages.push_back("preference store " + quotedPath(file.string()) + " is damaged (" + why +
                                  "); moved it to " + quotedPath(aside) + " and started from defaults");
        connection = SqlitePrefStore::Connection::open(openFile.string(), code, why);
        if (!connection)
            return kept(why, "cannot create preference store " + quotedPath(file.string()) + " (" + why +
                            "); progress will not be saved this run until that clears",
                        /*read=*/false, /*mayRetry=*/true);
    }
    auto values = readAll(connection->db, code);
    auto* store = new SqlitePrefStore(file.string(), openFile.string(), std::move(connection), std::move(values), true,
                                      std::move(later));
    store->lock_ = std::move(lock);
    result.store.reset(store);
    return result;
}

}  // namespace engine

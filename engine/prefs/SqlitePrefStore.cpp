#include "engine/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

SqlitePrefStore::SqlitePrefStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqlitePrefStore::~SqlitePrefStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(selectAll_);
    sqlite3_close(db_);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(db, path));
    // WAL with full sync: a commit is on disk when setInt returns, and a killed process
    // never leaves a half-written page behind.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
    char* msg = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = msg ? msg : "unknown error";
        sqlite3_free(msg);
        return nullptr;
    }
    if (!store->prepare(error)) return nullptr;
    // Reading every row proves the file is a whole store, not just a valid header.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (verdict != "ok") {
        error = verdict.empty() ? sqlite3_errmsg(db) : verdict;
        return nullptr;
    }
    return store;
}

bool SqlitePrefStore::prepare(std::string& error) {
    if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key", -1, &selectAll_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool SqlitePrefStore::hasKey(const std::string& key) const {
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    return found;
}

int32_t SqlitePrefStore::getInt(const std::string& key, int32_t defaultValue) const {
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int32_t value = defaultValue;
    if (sqlite3_step(select_) == SQLITE_ROW) value = static_cast<int32_t>(sqlite3_column_int64(select_, 0));
    sqlite3_reset(select_);
    return value;
}

void SqlitePrefStore::setInt(const std::string& key, int32_t value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert_, 2, value);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE)
        std::fprintf(stderr, "preference store %s: could not save \"%s\": %s\n", path_.c_str(), key.c_str(),
                     sqlite3_errmsg(db_));
}

std::map<std::string, int32_t> SqlitePrefStore::all() const {
    std::map<std::string, int32_t> out;
    sqlite3_reset(selectAll_);
    while (sqlite3_step(selectAll_) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(selectAll_, 0);
        if (k) out[reinterpret_cast<const char*>(k)] = static_cast<int32_t>(sqlite3_column_int64(selectAll_, 1));
    }
    sqlite3_reset(selectAll_);
    return out;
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
        if (!fs::exists(p, ec)) return p.string();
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

// What a store file holds, in memory: shown to the player when nothing can be written.
std::unique_ptr<MemoryPrefStore> readOnlyCopy(const fs::path& file) {
    auto memory = std::make_unique<MemoryPrefStore>();
    // Immutable: a store in WAL mode otherwise needs to create its -shm file to be read,
    // which an unwritable directory forbids.
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (auto* k = sqlite3_column_text(st, 0))
                    memory->setInt(reinterpret_cast<const char*>(k), static_cast<int32_t>(sqlite3_column_int64(st, 1)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return memory;
}

}  // namespace

PrefStoreOpenResult openPrefStore(const std::string& directory, const std::string& fileName) {
    PrefStoreOpenResult result;
    fs::path dir(directory);
    fs::path file = dir / fileName;
    std::string reason;
    std::error_code ec;
    bool writable = directoryWritable(dir, reason);
    std::string where = dir.string();
    // A store file the player made read-only is theirs to keep: read it, write nothing, and
    // never take it for a damaged one.
    if (writable && fs::exists(file, ec) && access(file.c_str(), W_OK) != 0) {
        writable = false;
        reason = std::strerror(errno);
        where = file.string();
    }
    if (!writable) {
        result.messages.push_back("cannot write " + std::string(where == dir.string() ? "the data directory " : "") +
                                  where + " (" + reason + "); progress will not be saved this run");
        result.store = readOnlyCopy(file);
        return result;
    }
    std::string error;
    if (auto store = SqlitePrefStore::open(file.string(), error)) {
        result.store = std::move(store);
        return result;
    }
    std::string aside = asideName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        result.messages.push_back("preference store " + file.string() + " is not readable (" + error +
                                  ") and could not be moved aside (" + ec.message() +
                                  "); progress will not be saved this run");
        result.store = std::make_unique<MemoryPrefStore>();
        return result;
    }
    // The journal files belong to the damaged store; a new store must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file;
        side += suffix;
        if (fs::exists(side, ec)) {
            fs::path sideAside = aside;
            sideAside += suffix;
            fs::rename(side, sideAside, ec);
        }
    }
    result.messages.push_back("preference store " + file.string() + " is not readable (" + error +
                              "); moved it to " + aside + " and started from defaults");
    if (auto store = SqlitePrefStore::open(file.string(), error)) {
        result.store = std::move(store);
    } else {
        result.messages.push_back("cannot create preference store " + file.string() + " (" + error +
                                  "); progress will not be saved this run");
        result.store = std::make_unique<MemoryPrefStore>();
    }
    return result;
}

}  // namespace engine

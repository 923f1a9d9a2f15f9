#pragma once

#include <string>

#include "engine/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference store as an SQLite file. Each write is its own committed transaction, so a
// crash (even SIGKILL) leaves every key with its old or its new value.
class SqlitePrefStore final : public PrefStore {
public:
    // Opens or creates the file. Returns nullptr and fills `error` when the file is not a
    // store this can read and write.
    static std::unique_ptr<SqlitePrefStore> open(const std::string& path, std::string& error);
    ~SqlitePrefStore() override;

    bool hasKey(const std::string& key) const override;
    int32_t getInt(const std::string& key, int32_t defaultValue = 0) const override;
    void setInt(const std::string& key, int32_t value) override;
    std::map<std::string, int32_t> all() const override;
    std::string location() const override { return path_; }

private:
    SqlitePrefStore(sqlite3* db, std::string path);
    bool prepare(std::string& error);

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
};

}  // namespace engine

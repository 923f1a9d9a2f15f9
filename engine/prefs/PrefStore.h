#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The persistent preference store: 32-bit signed whole numbers under string keys.
class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual bool hasKey(const std::string& key) const = 0;
    // The stored value, or `defaultValue` when the key is absent.
    virtual int32_t getInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    // Stores the value; a file-backed store has made it durable when this returns.
    virtual void setInt(const std::string& key, int32_t value) = 0;
    // Every key and value, ordered by key.
    virtual std::map<std::string, int32_t> all() const = 0;
    // Where the values live, for messages ("memory" for the in-memory store).
    virtual std::string location() const = 0;
};

// Holds its values for the life of the process; used by tests and as the fallback when the
// data directory cannot be written.
class MemoryPrefStore final : public PrefStore {
public:
    bool hasKey(const std::string& key) const override { return values_.count(key) != 0; }
    int32_t getInt(const std::string& key, int32_t defaultValue = 0) const override {
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void setInt(const std::string& key, int32_t value) override { values_[key] = value; }
    std::map<std::string, int32_t> all() const override { return values_; }
    std::string location() const override { return "memory"; }

private:
    std::map<std::string, int32_t> values_;
};

// The outcome of opening the store for a run.
struct PrefStoreOpenResult {
    std::unique_ptr<PrefStore> store;
    // What a person should be told (a damaged file moved aside, an unwritable directory);
    // empty when all went well.
    std::vector<std::string> messages;
};

// The data directory: `override` if given, else $XDG_DATA_HOME/deadtown, else
// ~/.local/share/deadtown.
std::string defaultDataDirectory(const std::string& appName);

// Opens (creating if needed) the store file `fileName` in `directory`. A file that is not a
// readable store is moved aside and a fresh one started; a directory that cannot be written
// gives an in-memory store. Never fails.
PrefStoreOpenResult openPrefStore(const std::string& directory, const std::string& fileName = "prefs.sqlite3");

}  // namespace engine

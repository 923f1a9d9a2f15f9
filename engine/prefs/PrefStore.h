#pragma once

#include <cstdint>
#include <functional>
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

// Holds its values for the life of the process; the engine's store until the program gives
// it a file-backed one, and the one tests use.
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
    // What a person should be told (a damaged file moved aside, a store that cannot be
    // written); empty when all went well.
    std::vector<std::string> messages;
};

// Told what happens to the store's writes after it opened, one message per cause: writes
// that fail, writes that work again, and, when the store closes, changes that were never
// saved (`lost` is then true). Without one, messages go to stderr.
using PrefStoreMessages = std::function<void(const std::string& message, bool lost)>;

// The data directory: `override` if given, else $XDG_DATA_HOME/deadtown, else
// ~/.local/share/deadtown.
std::string defaultDataDirectory(const std::string& appName);

// Opens (creating if needed) the store file `fileName` in `directory`. Never fails.
//
// Only a file SQLite finds is not a database, or damaged, is moved aside (with a message) and
// a fresh store started. A store that cannot be opened or written for any other reason (a
// full disk, a lock held by another program, no permission, a read-only disk) is left as it
// is: its values are read where they can be, a message says why progress is not being saved,
// and writes are tried again later in the run. A store file (or journal) that is a symbolic
// link is never followed, and nothing is created outside `directory`.
PrefStoreOpenResult openPrefStore(const std::string& directory, const std::string& fileName = "prefs.sqlite3",
                                  PrefStoreMessages later = {});

}  // namespace engine

#include "game/endless/EndlessBest.h"

#include <filesystem>

#include "engine/prefs/PrefStore.h"
#include "game/state/CustomMap.h"

std::string EndlessBest::key(const std::string& mapId, const char* what) {
    return "endless/" + mapId + "/" + what;
}

EndlessBest EndlessBest::read(const engine::PrefStore& prefs, const std::string& mapId) {
    EndlessBest b;
    b.score = prefs.getInt(key(mapId, "score"), 0);
    b.waves = prefs.getInt(key(mapId, "waves"), 0);
    b.kills = prefs.getInt(key(mapId, "kills"), 0);
    return b;
}

bool EndlessBest::raise(engine::PrefStore& prefs, const std::string& mapId, const EndlessBest& run) {
    const EndlessBest stored = read(prefs, mapId);
    if (run.waves > stored.waves) prefs.setInt(key(mapId, "waves"), run.waves);
    if (run.kills > stored.kills) prefs.setInt(key(mapId, "kills"), run.kills);
    if (run.score <= stored.score) return false;
    prefs.setInt(key(mapId, "score"), run.score);
    return true;
}

std::string EndlessBest::mapIdOf(const std::string& path, const std::string& shippedFolder) {
    // A shipped map by its name; a player's own as its stars are kept, letter for letter
    // behind "map:", so no file name can reach a shipped map's keys.
    const std::filesystem::path p(path);
    if (p.parent_path().lexically_normal() == std::filesystem::path(shippedFolder).lexically_normal())
        return p.stem().string();
    return CustomMap::starKey(path);
}

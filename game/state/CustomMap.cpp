/*
 * Remembers the custom map being played as a path and a shown name, set and cleared together, and
 * keeps its best stars in the preference store.
 */
#include "game/state/CustomMap.h"

#include <filesystem>

#include "engine/prefs/PrefStore.h"

void CustomMap::choose(const std::string& file, const std::string& shownName) {
    path = file;
    name = shownName;
}

std::string CustomMap::missionTitle(int32_t currentMission) {
    // Both conditions count: a numbered mission keeps its number even while a map path is set.
    if (currentMission == 0 && active()) return name;
    return "MISSION " + std::to_string(currentMission);
}

void CustomMap::clear() {
    path.clear();
    name.clear();
}

std::string CustomMap::starKey(const std::string& file) {
    static const char* const kHex = "0123456789ABCDEF";
    const std::string base = std::filesystem::path(file).filename().string();
    std::string key = "map:";
    for (unsigned char c : base) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain) {
            key += static_cast<char>(c);
        } else {
            // A space, byte 0x20, becomes "%20". '%' is not plain either and becomes "%25", so a
            // name containing "%20" cannot be mistaken for an escaped space.
            key += '%';
            key += kHex[c >> 4];
            key += kHex[c & 15];
        }
    }
    return key;
}

int32_t CustomMap::bestStars(const engine::PrefStore& prefs, const std::string& file) {
    return prefs.getInt(starKey(file), 0);
}

void CustomMap::storeStars(engine::PrefStore& prefs, int32_t star) {
    if (!active()) return;
    const std::string key = starKey(path);
    if (star > prefs.getInt(key, 0)) prefs.setInt(key, star);
}

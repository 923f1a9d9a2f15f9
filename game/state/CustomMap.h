#pragma once

#include <cstdint>
#include <string>

namespace engine {
class PrefStore;
}

// A map a player made, played through the mission scene instead of one of the four missions:
// started with --map or chosen from the maps folder. While one is played KEY.currentMission
// is 0, so nothing the four missions store (their stars, their unlocks) is touched; the map
// keeps its best stars under a key of its own.
class CustomMap {
public:
    CustomMap() = delete;

    // The map file being played; empty while the four missions are.
    static inline std::string path;
    // Shown where a mission shows its number: the map's "name" property, else its file name.
    static inline std::string name;

    static bool active() { return !path.empty(); }
    // What names the mission being played in the dialogs and the shop: a map's name, else
    // "MISSION " and its number.
    static std::string missionTitle(int32_t currentMission);
    static void choose(const std::string& file, const std::string& shownName);
    static void clear();

    // The preference key of a map's best stars, from its file name (the folder is dropped).
    // The name comes from outside the game, so it is written out letter for letter: bytes
    // other than ASCII letters, digits, '.', '_' and '-' as "%XX", so two different names never
    // share a key, and behind the lower-case prefix "map:", which no key of the game uses.
    static std::string starKey(const std::string& file);
    // The best stars stored for a map file, 0 when it was never finished.
    static int32_t bestStars(const engine::PrefStore& prefs, const std::string& file);
    // A completion of the map being played: keeps the better of `star` and the stored count.
    static void storeStars(engine::PrefStore& prefs, int32_t star);
};

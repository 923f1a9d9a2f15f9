#pragma once

#include <cstdint>
#include <string>

namespace engine {
class PrefStore;
}

// The best run of the endless night on each map, in the preference store. The keys begin
// "endless/" ("endless/mission1/score", "endless/map:my%20town.tmj/waves"), which no other key
// of the game does, so a map of any name cannot reach the missions' progress.
struct EndlessBest {
    int32_t score = 0;
    int32_t waves = 0;  // waves completed
    int32_t kills = 0;

    // The key of `what` ("score", "waves", "kills") for the map `mapId`.
    static std::string key(const std::string& mapId, const char* what);
    static EndlessBest read(const engine::PrefStore& prefs, const std::string& mapId);
    // Each figure of `run` above the stored one is written at once; none is ever lowered.
    // True when the score was raised.
    static bool raise(engine::PrefStore& prefs, const std::string& mapId, const EndlessBest& run);
    // The map id of a map file: a shipped map's (in `shippedFolder`) is its name without
    // ".tmj"; a player's own map's is its file name written out as its stars' key is
    // (CustomMap::starKey, "map:..."), so it never reaches a shipped map's keys.
    static std::string mapIdOf(const std::string& path, const std::string& shippedFolder);
};

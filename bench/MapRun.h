#pragma once

// A map played headless as the game plays a mission: the scaffold, then the map through the
// level loader, on the services a headless run installs (no renderer unless one is given).
// Shared by the benches that time whole frames of a level.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "game/missions/QuestDialog.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MissionScaffold.h"
#include "game/state/InputBindings.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The value at `q` (0 to 1) of the sorted times.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// `--runs N` and `--frames N` from the command line, each at least 1; others are ignored.
inline void readRunsAndFrames(int argc, char** argv, int& runs, int& frames) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    }
}

class MapRun {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Loads `path` as mission `mission` (1 to 4, or 0 for a map of no mission); `extra` then
    // adds to the scene what the bench needs beyond the map. Prints why and returns false
    // when the map cannot be read or built.
    bool load(const std::string& path, int mission, uint64_t seed, SDL_Renderer* sdl = nullptr,
              const std::function<void(engine::Scene&)>& extra = {}) {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        std::string error;
        if (!services_.create(engine_, engine::PlatformOptions{}, sdl, false, error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return false;
        }
        InputBindings::declare(*services_.input());
        engine_.random().setSeed(seed);
        std::vector<std::string> errors;
        auto map = LevelLoader::read(path, errors);
        if (!map) {
            for (auto& e : errors) std::fprintf(stderr, "bench: %s\n", e.c_str());
            return false;
        }
        bool built = false;
        engine_.scenes().add(3, [&](engine::Scene& s) {
            KEY::currentMission = mission;
            scaffold_ = MissionScaffold::build(s);
            built = LevelLoader::build(s, *map, errors);
            if (built && extra) extra(s);
        });
        engine_.loadSceneNow(3);
        for (auto& e : errors) std::fprintf(stderr, "bench: %s: %s\n", path.c_str(), e.c_str());
        return built;
    }

    // The survivor stands where the map puts it and cannot die, so the fight goes on for as
    // long as the bench runs instead of ending in the death dialog.
    void makeSurvivorLast() {
        KEY::max_hp = 1 << 24;
        KEY::hp = KEY::max_hp;
    }

    // One frame; a quest message that is up is answered with OK, as a player would.
    // Returns the frame's wall time in milliseconds.
    double frame() {
        if (QuestDialog* d = scaffold_.questDialog; d && d->gameObject().activeSelf() &&
                                                    engine_.time().time() >= okPressedUntil_) {
            d->OK();
            okPressedUntil_ = engine_.time().time() + 1.5;  // the dialog takes a second to close
        }
        const auto t0 = Clock::now();
        engine_.frame(kFrame);
        return ms(Clock::now() - t0);
    }

    void shutdown() { services_.destroy(); }

    engine::Engine& engine() { return engine_; }
    engine::GameObject* player() const { return scaffold_.player; }

private:
    engine::Engine engine_;
    engine::PlatformServices services_;
    MissionScaffold scaffold_;
    double okPressedUntil_ = 0.0;
};

}  // namespace bench

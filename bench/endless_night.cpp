// The endless night played by the autoplayer on every shipped map: the waves it reaches over
// ten seeds, and the frame times (median, 99th percentile, worst; wall time of whole frames,
// headless) during the last wave it reached. Then the late waves, the game's heaviest
// scenes: the same bot with a survivor that cannot die, up to wave `--late N` (20 unless
// told), timed during that wave. Every run is capped in game time.
//
//   endless_night                 5 maps x 10 seeds, then wave 20 on each map
//   endless_night --seeds 3 --late 12 --map arena
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "autoplay/AutoplayDriver.h"
#include "bench/MapRun.h"
#include "engine/prefs/PrefStore.h"
#include "game/endless/EndlessController.h"
#include "game/endless/EndlessRun.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/SceneTable.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kCapFrames = 60 * 60 * 30;  // half an hour of game time a run

struct Run {
    int wave = 0;            // the last wave reached
    int completed = 0;
    bool died = false;
    std::vector<double> lastWaveMs;  // frame times since the last wave began
    int enemiesAtEnd = 0;
};

// One run on `map`: the bot plays from the night's own scene until the survivor dies, the
// cap, or (with `untilWave`) the end of that wave's spawning plus half a minute.
Run play(const std::string& map, uint64_t seed, int untilWave) {
    KEY::resetToStartValuesForTests();
    ModalDialogs::resetForTests();
    engine::Engine engine;
    engine::PlatformServices services;
    std::string error;
    if (!services.create(engine, engine::PlatformOptions{}, nullptr, false, error)) {
        std::fprintf(stderr, "endless_night: %s\n", error.c_str());
        std::exit(1);
    }
    engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    InputBindings::declare(*services.input());
    registerScenes(engine.scenes());
    engine.random().setSeed(seed);
    EndlessRun::chosen = true;
    EndlessRun::mapPath = map;
    Run r;
    {
        autoplay::AutoplayDriver bot(engine, autoplay::Plan{.loops = 1, .endless = true}, seed);
        engine.loadSceneNow(SceneIndex::EndlessNight);
        EndlessController* c = nullptr;
        if (engine::GameObject* o = engine.scene().find("EndlessController")) c = o->getComponent<EndlessController>();
        if (!c) {
            std::fprintf(stderr, "endless_night: %s did not start\n", map.c_str());
            std::exit(1);
        }
        int wave = 0;
        double untilTime = -1;
        for (int i = 0; i < kCapFrames && !bot.done() && engine.scene().index() == SceneIndex::EndlessNight; ++i) {
            if (untilWave > 0) KEY::hp = KEY::max_hp;  // the survivor that cannot die
            const auto t0 = bench::Clock::now();
            engine.frame(bench::MapRun::kFrame);
            const double ms = bench::ms(bench::Clock::now() - t0);
            if (c->wave() != wave) {
                wave = c->wave();
                r.lastWaveMs.clear();
            }
            r.lastWaveMs.push_back(ms);
            if (untilWave > 0 && wave >= untilWave && untilTime < 0 && c->fighting() && c->alive() > 0)
                untilTime = engine.time().time() + 45.0;
            if (untilTime > 0 && engine.time().time() >= untilTime) break;
        }
        r.wave = c->wave();
        r.completed = c->wavesCompleted();
        r.died = c->over();
        r.enemiesAtEnd = c->alive();
    }
    services.destroy();
    return r;
}

void printTimes(const std::vector<double>& t) {
    std::printf("median %.2f ms, p99 %.2f ms, worst %.2f ms over %zu frames (budget %.1f ms)", bench::quantile(t, 0.5),
                bench::quantile(t, 0.99), bench::quantile(t, 1.0), t.size(), kBudgetMs);
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 10, late = 20;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seeds") == 0) seeds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--late") == 0) late = std::max(0, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--map") == 0) only = argv[i + 1];
    }
    for (const char* name : {"mission1", "mission2", "mission3", "mission4", "arena"}) {
        if (!only.empty() && only != name) continue;
        const std::string map = LevelLoader::assetDirectory() + "/levels/" + name + ".tmj";
        std::vector<double> times;
        std::printf("%s: waves reached", name);
        for (int s = 1; s <= seeds; ++s) {
            const Run r = play(map, static_cast<uint64_t>(s), 0);
            std::printf(" %d%s", r.wave, r.died ? "" : "+");
            times.insert(times.end(), r.lastWaveMs.begin(), r.lastWaveMs.end());
        }
        std::printf("\n%s: last wave: ", name);
        printTimes(times);
        std::printf("\n");
        if (late > 0) {
            const Run r = play(map, 1, late);
            std::printf("%s: wave %d, survivor kept alive, %d enemies about at the end: ", name, r.wave, r.enemiesAtEnd);
            printTimes(r.lastWaveMs);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}

// How many bodies a map may hold and still play at 60 frames a second: open maps of growing
// size with one zombie to a tile (as far apart as a map check lets them stand), every one of
// them awake and chasing the survivor, who stands in the middle and cannot die. The figures
// set the map limits in LevelLoader; each on a line of its own, "name: value".
//
//   map_limits                    900 frames (15 s of game) for each count of zombies
//   map_limits --frames N         N frames instead
//   map_limits --runs 3           three runs of each: the median of each figure
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/MapRun.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/ZombieController.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// A square open map with a wall round its edge and `zombies` zombies on a grid about the middle,
// one to a tile with a free tile between neighbours; the survivor at the centre.
std::string writeMap(int zombies, const std::filesystem::path& file) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(zombies)))) * 2 + 12;
    nlohmann::json ground = nlohmann::json::array(), walls = nlohmann::json::array();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            ground.push_back(1);
            walls.push_back(x == 0 || y == 0 || x == side - 1 || y == side - 1 ? 9 : 0);
        }
    const int tile = 64;
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"id", 1}, {"name", ""}, {"type", "player_start"}, {"x", side * tile / 2 + tile / 2},
                       {"y", side * tile / 2 + tile / 2}, {"width", 0}, {"height", 0}, {"rotation", 0},
                       {"visible", true}, {"point", true}});
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(zombies))));
    for (int i = 0; i < zombies; ++i) {
        int gx = 3 + (i % columns) * 2, gy = 3 + (i / columns) * 2;
        if (gx == side / 2 && gy == side / 2) gx += 1;  // not on the survivor
        objects.push_back({{"id", 2 + i}, {"name", ""}, {"type", "zombie"}, {"x", gx * tile + tile / 2},
                           {"y", gy * tile + tile / 2}, {"width", 0}, {"height", 0}, {"rotation", 0},
                           {"visible", true}, {"point", true},
                           {"properties", {{{"name", "activeRange"}, {"type", "float"}, {"value", 10000.0}}}}});
    }
    nlohmann::json map = {
        {"type", "map"}, {"version", "1.8"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"},
        {"infinite", false}, {"width", side}, {"height", side}, {"tilewidth", tile}, {"tileheight", tile},
        {"nextlayerid", 4}, {"nextobjectid", zombies + 2},
        {"tilesets", {{{"firstgid", 1}, {"source", std::string(DEADTOWN_ASSET_DIR) + "/levels/tileset.tsj"}}}},
        {"layers",
         {{{"id", 1}, {"name", "ground"}, {"type", "tilelayer"}, {"width", side}, {"height", side}, {"x", 0}, {"y", 0},
           {"opacity", 1}, {"visible", true}, {"data", ground}},
          {{"id", 2}, {"name", "walls"}, {"type", "tilelayer"}, {"width", side}, {"height", side}, {"x", 0}, {"y", 0},
           {"opacity", 1}, {"visible", true}, {"data", walls}},
          {{"id", 3}, {"name", "objects"}, {"type", "objectgroup"}, {"draworder", "topdown"}, {"opacity", 1},
           {"visible", true}, {"x", 0}, {"y", 0}, {"objects", objects}}}}};
    std::ofstream(file) << map.dump();
    return file.string();
}

struct Result {
    double medianMs = 0, p99Ms = 0, loadMs = 0;
    int chasing = 0;  // at the end: zombies on the move toward the survivor or touching it
};

Result play(int zombies, int frames) {
    const auto file = std::filesystem::temp_directory_path() / ("map_limits_" + std::to_string(zombies) + ".tmj");
    const std::string path = writeMap(zombies, file);
    bench::MapRun run;
    const auto t0 = bench::Clock::now();
    if (!run.load(path, 0, 7)) std::exit(1);
    Result r;
    r.loadMs = bench::ms(bench::Clock::now() - t0);
    run.makeSurvivorLast();
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) times.push_back(run.frame());
    r.medianMs = bench::quantile(times, 0.5);
    r.p99Ms = bench::quantile(times, 0.99);
    for (auto& o : run.engine().scene().objects())
        if (auto* z = o->getComponent<ZombieController>(); z && !o->isDestroyed())
            r.chasing += (z->agent && z->agent->enabled()) || z->isAttack;
    run.shutdown();
    std::filesystem::remove(file);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, frames = 900;
    bench::readRunsAndFrames(argc, argv, runs, frames);
    for (int zombies : {250, 500, 1000, 2000, 3000, 4000, 6000, 8000}) {
        std::vector<double> median, p99, load;
        int chasing = 0;
        for (int i = 0; i < runs; ++i) {
            Result r = play(zombies, frames);
            chasing = r.chasing;
            median.push_back(r.medianMs);
            p99.push_back(r.p99Ms);
            load.push_back(r.loadMs);
        }
        std::printf("map_limits_%d_zombies: median %.2f ms, p99 %.2f ms a frame, %d chasing, loaded in %.0f ms%s\n",
                    zombies, bench::quantile(median, 0.5), bench::quantile(p99, 0.5), chasing, bench::quantile(load, 0.5),
                    bench::quantile(p99, 0.5) <= kBudgetMs ? "" : " (over 60 fps)");
        std::fflush(stdout);
    }
    std::printf("budget_ms: %.3f\n", kBudgetMs);
    return 0;
}

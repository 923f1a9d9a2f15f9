// How much faster than real time the game runs headless: the arena map and mission 1's map,
// each played for 36,000 frames (ten minutes of game at 60 frames a second) through the
// mission scaffold and the level loader, as `deadtown --headless` would, without drawing.
// The survivor stands at its start and cannot die, so the zombies that wake keep at it; quest
// messages are answered with OK. Each figure on a line of its own, "name: value".
//
//   headless_speed              one run of each map
//   headless_speed --runs 5     five runs each: min / median / max of the speed
//   headless_speed --frames N   N frames a run instead of 36,000
#include <cstdio>
#include <string>
#include <vector>

#include "bench/MapRun.h"

namespace {

struct Result {
    double timesRealTime = 0;
    double medianMs = 0;
    double worstMs = 0;
    size_t enemies = 0;
};

Result play(const std::string& path, int mission, int frames) {
    Result r;
    bench::MapRun run;
    if (!run.load(path, mission, 7)) std::exit(1);
    run.makeSurvivorLast();
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    const auto t0 = bench::Clock::now();
    for (int i = 0; i < frames; ++i) times.push_back(run.frame());
    const double wall = bench::ms(bench::Clock::now() - t0) / 1000.0;
    r.timesRealTime = wall > 0 ? frames * bench::MapRun::kFrame / wall : 0.0;
    r.medianMs = bench::quantile(times, 0.5);
    r.worstMs = bench::quantile(times, 1.0);
    r.enemies = run.engine().scene().findAllWithTag("enemy").size();
    run.shutdown();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, frames = 36000;
    bench::readRunsAndFrames(argc, argv, runs, frames);
    const std::string levels = std::string(DEADTOWN_ASSET_DIR) + "/levels/";
    const struct {
        const char* name;
        std::string path;
        int mission;
    } maps[] = {{"arena", levels + "arena.tmj", 0}, {"mission1", LevelLoader::missionPath(1), 1}};
    std::printf("frames_per_run: %d\n", frames);
    for (const auto& m : maps) {
        std::vector<double> speed;
        Result last;
        for (int i = 0; i < runs; ++i) {
            last = play(m.path, m.mission, frames);
            speed.push_back(last.timesRealTime);
        }
        if (runs == 1) {
            std::printf("%s_times_real_time: %.0f\n", m.name, speed[0]);
        } else {
            std::printf("%s_times_real_time: %.0f / %.0f / %.0f (min / median / max of %d runs)\n", m.name,
                        bench::quantile(speed, 0.0), bench::quantile(speed, 0.5), bench::quantile(speed, 1.0), runs);
        }
        std::printf("%s_frame_median_ms: %.4f\n", m.name, last.medianMs);
        std::printf("%s_frame_worst_ms: %.3f\n", m.name, last.worstMs);
        std::printf("%s_enemies_left: %zu\n", m.name, last.enemies);
    }
    std::printf("goal_times_real_time: 1000\n");
    return 0;
}

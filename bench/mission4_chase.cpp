// Mission 4's map with every zombie awake and chasing the survivor at once: the frame times
// of the whole horde closing in across the map (path-finding, physics, hooks, interface),
// and the headless speed against real time. The survivor stands at its start and cannot die;
// the opening message is answered with OK. Each figure on a line of its own, "name: value".
//
//   mission4_chase              one minute of game (3,600 frames)
//   mission4_chase --frames N   N frames instead
//   mission4_chase --runs 5     five runs: min / median / max of each figure
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/MapRun.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/ZombieController.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;  // one frame at 60 frames a second

struct Result {
    double medianMs = 0, p99Ms = 0, worstMs = 0, timesRealTime = 0;
    int zombies = 0, chasing = 0;
    double distanceBefore = 0, distanceAfter = 0;  // mean, world units from the survivor
};

double meanDistance(const std::vector<ZombieController*>& zombies, const engine::GameObject& survivor) {
    double sum = 0;
    for (ZombieController* z : zombies) sum += engine::Vec2::distance(z->gameObject().position(), survivor.position());
    return zombies.empty() ? 0.0 : sum / static_cast<double>(zombies.size());
}

std::vector<ZombieController*> zombiesOf(engine::Scene& scene) {
    std::vector<ZombieController*> out;
    for (auto& o : scene.objects())
        if (auto* z = o->getComponent<ZombieController>(); z && !o->isDestroyed()) out.push_back(z);
    return out;
}

Result play(int frames) {
    bench::MapRun run;
    if (!run.load(LevelLoader::missionPath(4), 4, 7)) std::exit(1);
    run.makeSurvivorLast();
    Result r;
    // Awake wherever they stand: the whole map is within reach.
    for (ZombieController* z : zombiesOf(run.engine().scene())) z->activeRange = 1e6f;
    r.distanceBefore = meanDistance(zombiesOf(run.engine().scene()), *run.player());
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    const auto t0 = bench::Clock::now();
    for (int i = 0; i < frames; ++i) times.push_back(run.frame());
    const double wall = bench::ms(bench::Clock::now() - t0) / 1000.0;
    r.distanceAfter = meanDistance(zombiesOf(run.engine().scene()), *run.player());
    for (ZombieController* z : zombiesOf(run.engine().scene())) {
        ++r.zombies;
        r.chasing += (z->agent && z->agent->enabled()) || z->isAttack;
    }
    r.timesRealTime = wall > 0 ? frames * bench::MapRun::kFrame / wall : 0.0;
    r.medianMs = bench::quantile(times, 0.5);
    r.p99Ms = bench::quantile(times, 0.99);
    r.worstMs = bench::quantile(times, 1.0);
    run.shutdown();
    return r;
}

void print(const char* name, std::vector<double> v, const char* format) {
    std::printf("%s: ", name);
    if (v.size() == 1) {
        std::printf(format, v[0]);
    } else {
        std::printf(format, bench::quantile(v, 0.0));
        std::printf(" / ");
        std::printf(format, bench::quantile(v, 0.5));
        std::printf(" / ");
        std::printf(format, bench::quantile(v, 1.0));
        std::printf(" (min / median / max of %zu runs)", v.size());
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, frames = 3600;
    bench::readRunsAndFrames(argc, argv, runs, frames);
    std::vector<double> median, p99, worst, speed;
    Result last;
    for (int i = 0; i < runs; ++i) {
        last = play(frames);
        median.push_back(last.medianMs);
        p99.push_back(last.p99Ms);
        worst.push_back(last.worstMs);
        speed.push_back(last.timesRealTime);
    }
    std::printf("mission4_frames: %d\n", frames);
    std::printf("mission4_zombies: %d\n", last.zombies);
    std::printf("mission4_zombies_chasing_at_end: %d\n", last.chasing);
    std::printf("mission4_mean_distance_to_survivor: %.1f at the start, %.1f at the end\n", last.distanceBefore,
                last.distanceAfter);
    print("mission4_frame_median_ms", median, "%.3f");
    print("mission4_frame_p99_ms", p99, "%.3f");
    print("mission4_frame_worst_ms", worst, "%.3f");
    print("mission4_times_real_time", speed, "%.0f");
    std::printf("budget_ms: %.3f\n", kBudgetMs);
    std::printf("worst_within_budget: %s\n", last.worstMs <= kBudgetMs ? "yes" : "no");
    return 0;
}

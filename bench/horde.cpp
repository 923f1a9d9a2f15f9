// Hordes on mission 4's map: the map's zombies and as many more as it takes to have N awake
// at once, every one chasing the survivor, headless, without drawing. For each N the frame
// times (median, 99th percentile, worst) and how the median grows with N. The extra zombies
// stand on free spots of a 0.8-unit lattice picked by a fixed seed, away from the survivor
// (beyond about 3,100 also between them); the survivor stands at its start and cannot die. Each figure on a line of its own, "name: value".
//
//   horde                          100, 300, 1000, 1500, 2000, 3000 and 5000 zombies, 600 frames each
//   horde --counts 1000,2000       these counts instead
//   horde --frames N               N frames a count
//   horde --runs 5                 five runs a count: min / median / max of each figure
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/MapRun.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/ZombieController.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

struct Result {
    double medianMs = 0, p99Ms = 0, worstMs = 0;
    int zombies = 0;
};

std::vector<ZombieController*> zombiesOf(engine::Scene& scene) {
    std::vector<ZombieController*> out;
    for (auto& o : scene.objects())
        if (auto* z = o->getComponent<ZombieController>(); z && !o->isDestroyed()) out.push_back(z);
    return out;
}

// Adds zombies on free tile centres until `count` stand on the map.
void fillTo(bench::MapRun& run, int count) {
    engine::Engine& e = run.engine();
    engine::Scene& scene = e.scene();
    auto& physics = *e.find<engine::Physics>();
    const engine::Vec2 survivor = run.player()->position();
    int have = static_cast<int>(zombiesOf(scene).size());
    // The map's extent: the walls' bounding box.
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (auto& o : scene.objects())
        if (o->name() == "Wall") {
            lo = {std::min(lo.x, o->position().x), std::min(lo.y, o->position().y)};
            hi = {std::max(hi.x, o->position().x), std::max(hi.y, o->position().y)};
        }
    // A lattice whose spots keep zombies apart (about 3,100 fit), then, for more, the spots
    // between them: those zombies start pressed into their neighbours and the crowd shoves.
    constexpr float kSpacing = 0.8f;
    std::mt19937 rng(7);
    std::vector<engine::Vec2> cells;
    for (float shift : {0.0f, kSpacing / 2}) {
        std::vector<engine::Vec2> lattice;
        for (float y = std::floor(lo.y) + 0.5f + shift; y < hi.y; y += kSpacing)
            for (float x = std::floor(lo.x) + 0.5f + shift; x < hi.x; x += kSpacing)
                if (engine::Vec2::distance({x, y}, survivor) > 8.0f) lattice.push_back({x, y});
        std::shuffle(lattice.begin(), lattice.end(), rng);
        cells.insert(cells.end(), lattice.begin(), lattice.end());
    }
    const int healths[] = {2, 3, 4};
    for (size_t i = 0; i < cells.size() && have < count; ++i) {
        // Clear of walls, crates and everything else that stands still; the lattice keeps the
        // zombies (0.4 in radius at most) apart.
        bool clear = true;
        for (engine::Collider* c : physics.overlapCircle(cells[i], 0.45f, engine::Physics::kAllLayers))
            if (!c->attachedRigidbody() || c->attachedRigidbody()->type() == engine::BodyType::Static) clear = false;
        if (!clear) continue;
        scene.instantiate(*templates::zombie(healths[i % 3]), cells[i], 0.0f);
        ++have;
    }
    if (have < count) std::fprintf(stderr, "horde: only %d free spots for %d zombies\n", have, count);
}

Result play(int count, int frames) {
    bench::MapRun run;
    if (!run.load(LevelLoader::missionPath(4), 4, 7)) std::exit(1);
    run.makeSurvivorLast();
    fillTo(run, count);
    run.frame();  // the new zombies start
    Result r;
    for (ZombieController* z : zombiesOf(run.engine().scene())) z->activeRange = 1e6f;
    r.zombies = static_cast<int>(zombiesOf(run.engine().scene()).size());
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) times.push_back(run.frame());
    r.medianMs = bench::quantile(times, 0.5);
    r.p99Ms = bench::quantile(times, 0.99);
    r.worstMs = bench::quantile(times, 1.0);
    run.shutdown();
    return r;
}

void print(const char* name, int n, std::vector<double> v) {
    std::printf("%s N=%d: ", name, n);
    if (v.size() == 1) {
        std::printf("%.3f\n", v[0]);
        return;
    }
    std::printf("%.3f / %.3f / %.3f (min / median / max of %zu runs)\n", bench::quantile(v, 0.0),
                bench::quantile(v, 0.5), bench::quantile(v, 1.0), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, frames = 600;
    std::vector<int> counts{100, 300, 1000, 1500, 2000, 3000, 5000};
    bench::readRunsAndFrames(argc, argv, runs, frames);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--counts") == 0) {
            counts.clear();
            for (const char* p = argv[i + 1]; *p;) {
                char* end = nullptr;
                long v = std::strtol(p, &end, 10);
                if (end == p || v < 1 || v > 20000) {
                    std::fprintf(stderr, "horde: --counts takes counts from 1 to 20000, like 100,1000\n");
                    return 2;
                }
                counts.push_back(static_cast<int>(v));
                p = *end == ',' ? end + 1 : end;
            }
        }
    std::printf("horde_frames_per_count: %d\n", frames);
    double lastMedian = 0;
    int lastN = 0;
    for (int n : counts) {
        std::vector<double> median, p99, worst;
        int zombies = 0;
        for (int i = 0; i < runs; ++i) {
            Result r = play(n, frames);
            median.push_back(r.medianMs);
            p99.push_back(r.p99Ms);
            worst.push_back(r.worstMs);
            zombies = r.zombies;
        }
        std::printf("horde_zombies N=%d: %d\n", n, zombies);
        print("horde_frame_median_ms", n, median);
        print("horde_frame_p99_ms", n, p99);
        print("horde_frame_worst_ms", n, worst);
        const double m = bench::quantile(median, 0.5);
        // The exponent k of cost ~ N^k between this count and the one before.
        if (lastN > 0 && lastMedian > 0 && m > 0)
            std::printf("horde_growth N=%d..%d: x%.2f for x%.2f zombies (cost ~ N^%.2f)\n", lastN, n, m / lastMedian,
                        static_cast<double>(n) / lastN, std::log(m / lastMedian) / std::log(static_cast<double>(n) / lastN));
        lastMedian = m;
        lastN = n;
        std::printf("horde_worst_within_budget N=%d: %s\n", n, bench::quantile(worst, 0.5) <= kBudgetMs ? "yes" : "no");
        std::fflush(stdout);
    }
    std::printf("budget_ms: %.3f\n", kBudgetMs);
    return 0;
}

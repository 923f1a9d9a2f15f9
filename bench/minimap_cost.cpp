// What the minimap costs a frame of mission 4, drawn with the software renderer at 1280x720:
// the same fight (every zombie awake and closing in, the survivor unkillable at his start)
// with the minimap hidden and shown, the median and worst frame of each, and the cost of
// making its wall picture when the map is built. Each figure on a line of its own.
//
//   minimap_cost              1,200 frames each way (20 s of game)
//   minimap_cost --frames N   N frames each way
//   minimap_cost --runs 5     five runs: min / median / max of each figure
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/MapRun.h"
#include "engine/prefs/PrefStore.h"
#include "game/enemies/ZombieController.h"
#include "game/hud/Minimap.h"

namespace {

struct Result {
    double medianMs = 0, worstMs = 0;
    bool shown = false;
};

Result play(SDL_Renderer* sdl, bool minimap, int frames) {
    bench::MapRun run;
    if (!run.load(LevelLoader::missionPath(4), 4, 7, sdl, [&](engine::Scene& s) {
            s.engine().prefs().setInt(Minimap::kPrefKey, minimap ? 1 : 0);
        }))
        std::exit(1);
    run.makeSurvivorLast();
    for (auto& o : run.engine().scene().objects())
        if (auto* z = o->getComponent<ZombieController>()) z->activeRange = 1e6f;
    auto timed = [&] {
        const auto t0 = bench::Clock::now();
        run.frame();
        if (sdl) SDL_RenderFlush(sdl);  // draw what was queued, as presenting would
        return bench::ms(bench::Clock::now() - t0);
    };
    for (int i = 0; i < 30; ++i) timed();  // settle: first uploads, the opening message
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) times.push_back(timed());
    Result r;
    r.medianMs = bench::quantile(times, 0.5);
    r.worstMs = bench::quantile(times, 1.0);
    if (engine::GameObject* m = run.engine().scene().find("Minimap")) r.shown = m->getComponent<Minimap>()->shown();
    run.shutdown();
    return r;
}

void print(const char* name, std::vector<double> v) {
    std::printf("%s: ", name);
    if (v.size() == 1) {
        std::printf("%.3f\n", v[0]);
        return;
    }
    std::printf("%.3f / %.3f / %.3f (min / median / max of %zu runs)\n", bench::quantile(v, 0.0), bench::quantile(v, 0.5),
                bench::quantile(v, 1.0), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, frames = 1200;
    bench::readRunsAndFrames(argc, argv, runs, frames);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) std::fprintf(stderr, "minimap_cost: no software renderer (%s); timing without drawing\n", SDL_GetError());
    std::vector<double> offMedian, offWorst, onMedian, onWorst;
    bool shownOn = false, shownOff = true;
    for (int i = 0; i < runs; ++i) {
        const Result off = play(sdl, false, frames), on = play(sdl, true, frames);
        offMedian.push_back(off.medianMs), offWorst.push_back(off.worstMs);
        onMedian.push_back(on.medianMs), onWorst.push_back(on.worstMs);
        shownOff = off.shown, shownOn = on.shown;
    }
    // The wall picture alone, made as the loader makes it, for mission 4's 64 x 48 tiles.
    std::vector<bool> solid(64 * 48, false);
    for (size_t i = 0; i < solid.size(); i += 3) solid[i] = true;
    Minimap m;
    const auto t0 = bench::Clock::now();
    m.setWalls(64, 48, solid);
    const double makeMs = bench::ms(bench::Clock::now() - t0);

    std::printf("drawing: %s\n", sdl ? "software renderer, 1280x720" : "none");
    std::printf("frames_each_way: %d\n", frames);
    std::printf("minimap_shown: %s when hidden, %s when shown\n", shownOff ? "yes" : "no", shownOn ? "yes" : "no");
    print("mission4_frame_median_ms_minimap_hidden", offMedian);
    print("mission4_frame_median_ms_minimap_shown", onMedian);
    print("mission4_frame_worst_ms_minimap_hidden", offWorst);
    print("mission4_frame_worst_ms_minimap_shown", onWorst);
    std::printf("minimap_wall_picture_ms: %.3f (once, when the map is built)\n", makeMs);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    return 0;
}

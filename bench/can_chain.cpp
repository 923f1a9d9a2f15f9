// A chain of 20 fuel cans going off one after another in the arena map (its zombies, crates
// and cans, through the mission scaffold and the level loader): the worst frame of the chain
// against frames with no explosion. The budget is one frame at 60 frames a second for the
// game's own work (hooks, physics, blasts, path-finding rebuilt as the burnt cans leave the
// walls). Each figure is printed on a line of its own, "name: value".
//
//   can_chain          without drawing
//   can_chain --draw   drawing each frame with SDL's software renderer as well (far slower
//                      than a real device's renderer: compare chain against quiet, not budget)
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/MapRun.h"
#include "engine/render/Renderer.h"
#include "game/world/FuelCanScript.h"
#include "game/world/WorldTemplates.h"

using namespace engine;

namespace {

constexpr int kCans = 20;
constexpr double kBudgetMs = 1000.0 / 60.0;  // one frame at 60 frames a second

}  // namespace

int main(int argc, char** argv) {
    const bool draw = argc > 1 && std::strcmp(argv[1], "--draw") == 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    if (draw) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
            if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl) std::fprintf(stderr, "can_chain: no software renderer (%s); timing without drawing\n", sdlError().c_str());
    }
    {
        bench::MapRun run;
        std::vector<FuelCanScript*> cans;
        // A line across the yard below the middle, each can within reach of the next ones.
        const bool loaded = run.load(std::string(DEADTOWN_ASSET_DIR) + "/levels/arena.tmj", 0, 1, sdl, [&](Scene& s) {
            for (int i = 0; i < kCans; ++i)
                cans.push_back(s.instantiate(*templates::fuelCan(), {1.5f + 1.38f * i, -13.5f}).getComponent<FuelCanScript>());
        });
        if (!loaded) return 1;
        run.makeSurvivorLast();
        Renderer* renderer = run.engine().find<Renderer>();
        auto timedFrame = [&] {
            const auto t0 = bench::Clock::now();
            run.frame();
            // Draw what was queued, as presenting to a window would; else SDL batches it up.
            if (sdl && renderer) SDL_RenderFlush(sdl);
            return bench::ms(bench::Clock::now() - t0);
        };
        for (int i = 0; i < 30; ++i) timedFrame();  // settle: first uploads, first field
        std::vector<double> quiet;
        for (int i = 0; i < 120; ++i) quiet.push_back(timedFrame());

        cans[0]->hurt(cans[0]->health);
        std::vector<double> chain;
        double worst = 0;
        int worstFrame = -1;
        for (int i = 0; i < 60 * 8; ++i) {
            double t = timedFrame();
            chain.push_back(t);
            if (t > worst) worst = t, worstFrame = i;
        }
        int exploded = 0;
        for (auto* c : cans) exploded += c->isExplosive;

        const double quietMedian = bench::quantile(quiet, 0.5);
        std::printf("drawing: %s\n", sdl ? "software renderer, 1280x720" : "none");
        std::printf("cans_exploded: %d of %d\n", exploded, kCans);
        std::printf("quiet_frame_median_ms: %.3f\n", quietMedian);
        std::printf("quiet_frame_worst_ms: %.3f\n", bench::quantile(quiet, 1.0));
        std::printf("chain_frame_median_ms: %.3f\n", bench::quantile(chain, 0.5));
        std::printf("chain_frame_worst_ms: %.3f (frame %d after the first can)\n", worst, worstFrame);
        std::printf("chain_worst_over_quiet_median: %.1f\n", worst / std::max(quietMedian, 1e-6));
        std::printf("budget_ms: %.3f\n", kBudgetMs);
        std::printf("worst_within_budget: %s\n", worst <= kBudgetMs ? "yes" : "no");
        run.shutdown();
    }
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    return 0;
}

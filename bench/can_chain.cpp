// A chain of 20 fuel cans going off one after another in the populated arena: the worst frame
// of the chain against frames with no explosion. The budget is one frame at 60 frames a
// second for the game's own work (hooks, physics, blasts, path-finding rebuilt as the burnt
// cans leave the walls). Each figure is printed on a line of its own, "name: value".
//
//   can_chain          without drawing
//   can_chain --draw   drawing each frame with SDL's software renderer as well (far slower
//                      than a real device's renderer: compare chain against quiet, not budget)
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "game/scenes/ArenaScene.h"
#include "game/world/FuelCanScript.h"
#include "game/world/WorldTemplates.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCans = 20;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;  // one frame at 60 frames a second

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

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
        Engine engine;
        PlatformServices services;
        std::string error;
        if (!services.create(engine, PlatformOptions{}, sdl, false, error)) {
            std::fprintf(stderr, "can_chain: %s\n", error.c_str());
            return 1;
        }
        engine.random().setSeed(1);
        std::vector<FuelCanScript*> cans;
        engine.scenes().add(3, [&](Scene& s) {
            buildArenaScene(s);
            populateArena(s);
            // A line across the middle of the yard, each can within reach of the next ones.
            for (int i = 0; i < kCans; ++i)
                cans.push_back(s.instantiate(*templates::fuelCan(), {1.5f + 1.38f * i, -13.5f}).getComponent<FuelCanScript>());
        });
        engine.loadSceneNow(3);

        auto timedFrame = [&] {
            auto t0 = Clock::now();
            engine.frame(kFrame);
            // Draw what was queued, as presenting to a window would; else SDL batches it up.
            if (sdl) SDL_RenderFlush(sdl);
            return ms(Clock::now() - t0);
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

        std::printf("drawing: %s\n", sdl ? "software renderer, 1280x720" : "none");
        std::printf("cans_exploded: %d of %d\n", exploded, kCans);
        std::printf("quiet_frame_median_ms: %.3f\n", median(quiet));
        std::printf("quiet_frame_worst_ms: %.3f\n", *std::max_element(quiet.begin(), quiet.end()));
        std::printf("chain_frame_median_ms: %.3f\n", median(chain));
        std::printf("chain_frame_worst_ms: %.3f (frame %d after the first can)\n", worst, worstFrame);
        std::printf("chain_worst_over_quiet_median: %.1f\n", worst / std::max(median(quiet), 1e-6));
        std::printf("budget_ms: %.3f\n", kBudgetMs);
        std::printf("worst_within_budget: %s\n", worst <= kBudgetMs ? "yes" : "no");
        services.destroy();
    }
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    return 0;
}

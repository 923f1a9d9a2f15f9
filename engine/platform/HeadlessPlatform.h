#pragma once

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// The frame loop with a simulated clock: no window, no sound device. The same seed, input
// and frame count give the same run every time.
//
// With a screenshot asked for it draws the last frame (only that one: the frames nobody sees
// are not drawn) with SDL's software renderer on its offscreen video driver, at the options'
// width × height, and saves it.
class HeadlessPlatform final : public Platform {
public:
    ~HeadlessPlatform() override;
    bool init(Engine& engine, const PlatformOptions& options, std::string& error) override;
    int run() override;
    void shutdown() override;

    PlatformServices& services() { return services_; }

private:
    Engine* engine_ = nullptr;
    PlatformOptions options_;
    PlatformServices services_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace engine

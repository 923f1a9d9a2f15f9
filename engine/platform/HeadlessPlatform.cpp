/*
 * Runs the engine for a set number of equal time steps, without waiting for real time, and can
 * save a picture of the end. init() must succeed before run(), which relies on the engine, options
 * and services it stores. shutdown() also cleans up after an init() that failed halfway, and the
 * destructor calls it.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

HeadlessPlatform::~HeadlessPlatform() { shutdown(); }

bool HeadlessPlatform::init(Engine& engine, const PlatformOptions& options, std::string& error) {
    // run() divides by this value.
    if (options.fps <= 0) {
        error = "frame rate must be positive";
        return false;
    }
    engine_ = &engine;
    options_ = options;
    if (!options.screenshotPath.empty()) {
        // No display is needed or wanted, whatever the environment says.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Pure software: no GL driver is loaded behind the window's pixels.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = "--screenshot: cannot start SDL's offscreen video driver: " + sdlError();
            return false;
        }
        // Set at once, so that shutdown() stops the video subsystem even if a later step fails.
        videoStarted_ = true;
        window_ = SDL_CreateWindow("offscreen", 0, 0, options.width, options.height, SDL_WINDOW_HIDDEN);
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        // Also catches a failed window, since sdl_ then stays null.
        if (!sdl_) {
            error = "--screenshot: cannot make an offscreen software renderer: " + sdlError();
            return false;
        }
    }
    if (!services_.create(engine, options, sdl_, /*soundDevice=*/false, error)) return false;
    if (Renderer* r = services_.renderer()) r->setDrawingEnabled(false);
    return true;
}

int HeadlessPlatform::run() {
    // At 60 frames a second, 120 frames are 2 simulated seconds, however long they take to run.
    const double dt = 1.0 / options_.fps;
    Renderer* renderer = services_.renderer();
    int n = 0;
    bool stopped = false;
    for (; n < options_.frames && !stopped; ++n) {
        if (renderer && n == options_.frames - 1) renderer->setDrawingEnabled(true);
        engine_->frame(dt);
        // Tested after the frame, so the frame that asks to stop is counted: stopping in the third
        // one returns 3.
        stopped = engine_->quitRequested() || (options_.stopAfterFrame && options_.stopAfterFrame());
    }
    if (renderer) {
        // Zero frames asked for, or stopped before the last one: show the scene as it is.
        if (n == 0 || n < options_.frames) {
            // If 100 frames are asked for and the run stops after 40, drawing was never turned on,
            // so the scene is rendered here without advancing it.
            renderer->setDrawingEnabled(true);
            renderer->render();
        }
        std::string error;
        // A failed save is kept in runError_; the frame count is still returned.
        if (!renderer->saveScreenshot(options_.screenshotPath, error)) runError_ = error;
        renderer->setDrawingEnabled(false);
    }
    return n;
}

void HeadlessPlatform::shutdown() {
    // The services were created with sdl_, so they go before it, and the renderer goes before its
    // window.
    services_.destroy();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    // Cleared so that a second call, such as the destructor's, does not destroy them again.
    sdl_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

}  // namespace engine

#include "engine/platform/WindowPlatform.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/PageCanvasLayer.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A plain icon for when the game gives none: a ring around a dot.
Bitmap plainIcon() {
    Bitmap img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
            uint8_t* p = img.at(x, y);
            bool ring = d > 11.0f && d < 15.0f;
            bool dot = d < 4.0f;
            p[0] = ring || dot ? 230 : 40;
            p[1] = p[2] = ring || dot ? 230 : 40;
            p[3] = d < 15.5f ? 255 : 0;
        }
    return img;
}

}  // namespace

WindowPlatform::~WindowPlatform() { shutdown(); }

bool WindowPlatform::init(Engine& engine, const PlatformOptions& options, std::string& error) {
    engine_ = &engine;
    options_ = options;
    // Let the desktop compositor keep running while we are up (SDL turns it off by default).
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A touch should not also count as a mouse click: Input takes touches as themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = "cannot open a window: " + sdlError() + " (no display? try --headless --frames N)";
        return false;
    }
    sdlStarted_ = true;
    // With no display SDL falls back to a driver that shows nothing: a window nobody can
    // see or close. Only take it when it was asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") && !(asked && *asked)) {
        error = "cannot open a window: no display found (is DISPLAY or WAYLAND_DISPLAY set?); "
                "use --headless --frames N to run without one";
        return false;
    }
    const char* title = options.title.empty() ? "game" : options.title.c_str();
    // In a page with a canvas for the interface, the world's canvas gets one pixel per CSS
    // pixel and the browser scales it up: a browser drawing WebGL in software (no GPU, or a
    // headless one) cannot fill three device pixels per CSS pixel 60 times a second, while
    // the interface, a fraction of the screen, keeps every device pixel on its own canvas.
    interfaceLayer_ = openPageCanvasLayer("interface");
    const Uint32 density = interfaceLayer_ ? 0 : SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               SDL_WINDOW_RESIZABLE | density);
    if (!window_) {
        error = "cannot open a window: " + sdlError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);

    Bitmap icon = options.icon.empty() ? plainIcon() : options.icon;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }

#ifdef __EMSCRIPTEN__
    // Drawing in 2D needs no depth buffer, and a browser clears the one it is given (SDL asks
    // for one by default) every frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        error = "cannot draw in the window: " + sdlError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    if (!services_.create(engine, options, sdl_, /*soundDevice=*/true, error)) return false;
    if (Renderer* r = services_.renderer()) r->setInterfaceLayer(interfaceLayer_.get());
    updateCoordinateMapping();
    attachBrowserPage(engine);
    return true;
}

int WindowPlatform::addEventListener(EventListener listener) {
    int id = nextListenerId_++;
    listeners_.push_back(Listener{id, std::move(listener)});
    return id;
}

void WindowPlatform::removeEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool WindowPlatform::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowPlatform::setFullscreen(bool on) {
    if (!window_ || on == fullscreen()) return;
    if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager (a bare X server) nobody gives the old size back.
    if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    updateCoordinateMapping();
}

void WindowPlatform::updateCoordinateMapping() {
    Input* input = services_.input();
    Renderer* renderer = services_.renderer();
    if (!input || !renderer || !window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input->setCoordinateMapping({static_cast<float>(w), static_cast<float>(h)}, renderer->outputSize());
}

void WindowPlatform::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN: {
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        const auto sc = e.key.keysym.scancode;
        if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
            // The window's own keys: the game never sees them.
            if (!e.key.repeat) setFullscreen(!fullscreen());
            return;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: updateCoordinateMapping(); break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
        default: break;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        if (Renderer* r = services_.renderer()) r->deviceReset();
        break;
    default: break;
    }
    // Focus loss reaches Input here as a window event: it lets go of what was held. Input
    // also opens the gamepads as they are plugged in.
    if (Input* input = services_.input()) input->handleEvent(e);
    for (auto& l : listeners_) l.fn(e);
}

bool WindowPlatform::finished() const {
    return quit_ || stopped_ || engine_->quitRequested() || (options_.frames != 0 && frames_ >= options_.frames);
}

void WindowPlatform::saveScreenshot() {
    std::string error;
    if (!services_.renderer()->saveScreenshot(options_.screenshotPath, error)) runError_ = error;
    screenshotSaved_ = true;
}

bool WindowPlatform::runFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_) return false;

    const Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    engine_->frame(dt);
    ++frames_;
    if (!options_.screenshotPath.empty() && frames_ == options_.frames) saveScreenshot();
    SDL_RenderPresent(sdl_);
    if (options_.stopAfterFrame && options_.stopAfterFrame()) stopped_ = true;
    return true;
}

void WindowPlatform::finish() {
    // Closed before the frame count (or none given): draw the state it was closed in.
    if (!options_.screenshotPath.empty() && !screenshotSaved_) {
        services_.renderer()->render();
        saveScreenshot();
    }
}

#ifdef __EMSCRIPTEN__
void WindowPlatform::browserFrame(void* self) {
    auto* p = static_cast<WindowPlatform*>(self);
    if (!p->finished() && p->runFrame() && !p->finished()) return;
    p->finish();
    emscripten_cancel_main_loop();
}
#endif

int WindowPlatform::run() {
    // Each run counts its own frames (tests run the loop a frame at a time).
    frames_ = 0;
    stopped_ = false;
    screenshotSaved_ = false;
    lastCounter_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // A page must give the browser its thread back after every frame, so the browser calls us
    // once per animation frame. This call does not return: main's locals (the engine) stay
    // alive for as long as the page is open.
    emscripten_set_main_loop_arg(&WindowPlatform::browserFrame, this, 0, 1);
#endif
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const double minFrame = options_.fps > 0 ? 1.0 / options_.fps : 0.0;
    while (!finished()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!runFrame() || finished()) break;

        // Without vsync (or while minimised, when presenting does not wait) hold the frame
        // rate down rather than spin a core.
        if (!vsync_ || minimized_) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
            double rest = (minimized_ ? std::max(minFrame, 1.0 / 30.0) : minFrame) - spent;
            if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
        }
    }
    finish();
    return frames_;
}

void WindowPlatform::shutdown() {
    services_.destroy();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    sdl_ = nullptr;
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

}  // namespace engine

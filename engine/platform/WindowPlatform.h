#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/InterfaceLayer.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// The frame loop in a desktop window on the real clock, with the sound device, keyboard,
// mouse, touch and gamepads.
//
// The window is resizable and high-DPI aware (drawing uses every device pixel); F11 and
// Alt+Enter switch full screen on and off. Every SDL event goes to the engine's Input
// service, and then to the listeners added here. Losing focus lets go of every held key and
// button (Input sees the focus event), and the game, its sound and its input go on as before.
//
// With --frames the loop stops after that many frames; otherwise when the window is closed.
// With --screenshot the last frame drawn is saved as PNG before it is shown.
//
// In the browser (Emscripten) run() hands the loop to the page's animation frames and never
// returns; the loop ends the same way, and what follows run() in the caller never runs. A
// page with a canvas named "interface" over the game's gets the interface drawn there at every
// device pixel, and the world on the game's canvas at one pixel per CSS pixel.
class WindowPlatform final : public Platform {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    ~WindowPlatform() override;
    bool init(Engine& engine, const PlatformOptions& options, std::string& error) override;
    int run() override;
    void shutdown() override;

    // Called with every SDL event, after Input has seen it; returns an id for removal.
    // Listeners must not add or remove listeners.
    int addEventListener(EventListener listener);
    void removeEventListener(int id);

    void setFullscreen(bool on);
    bool fullscreen() const;
    // Ends run() after the frame in progress.
    void requestQuit() { quit_ = true; }

    SDL_Window* window() const { return window_; }
    PlatformServices& services() { return services_; }

private:
    void handle(const SDL_Event& event);
    void updateCoordinateMapping();
    // One pass of the loop: events, a frame, the screenshot when due, present. False when
    // the window was closed before the frame ran.
    bool runFrame();
    bool finished() const;
    void saveScreenshot();
    // After the last frame.
    void finish();
#ifdef __EMSCRIPTEN__
    static void browserFrame(void* self);
#endif

    Engine* engine_ = nullptr;
    PlatformOptions options_;
    PlatformServices services_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<InterfaceLayer> interfaceLayer_;  // the page's interface canvas, in a browser
    bool sdlStarted_ = false;
    bool vsync_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    uint64_t lastCounter_ = 0;  // performance counter at the start of the last frame
    int frames_ = 0;
    bool stopped_ = false;  // stopAfterFrame said so
    bool screenshotSaved_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // size before going full screen
    struct Listener {
        int id;
        EventListener fn;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/platform/Platform.h"

struct SDL_Renderer;

namespace engine {

class Audio;
class Engine;
class EngineSystem;
class FontCache;
class Input;
class Navigation;
class Physics;
class Renderer;
namespace ui {
class UiSystem;
}

// The engine services both platforms make, own and tear down: input, the interface,
// physics, path-finding, sound and drawing. Kept in one place so a window run and a headless run install the same systems in
// the same order (input first: everything after it reads its snapshot).
class PlatformServices final {
public:
    PlatformServices();
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // `sdl` may be null (headless without pictures): there is then no Renderer, only a
    // FontCache so text can still be measured, and the overlay hooks still run each frame. `soundDevice` opens a real audio device.
    bool create(Engine& engine, const PlatformOptions& options, SDL_Renderer* sdl, bool soundDevice,
                std::string& error);
    // Removes and frees everything, last made first.
    void destroy();

    Renderer* renderer() const { return renderer_.get(); }
    Input* input() const { return input_.get(); }
    Audio* audio() const { return audio_.get(); }
    Physics* physics() const { return physics_.get(); }
    Navigation* navigation() const { return navigation_.get(); }
    ui::UiSystem* ui() const { return ui_.get(); }

private:
    Engine* engine_ = nullptr;
    std::unique_ptr<Input> input_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Navigation> navigation_;  // reads the physics world: made after it, freed before it
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FontCache> fonts_;        // only without a renderer, which has its own
    std::unique_ptr<EngineSystem> overlay_;   // only without a renderer: runs the overlay hooks
};

// Why the SDL call that just failed did.
std::string sdlError();

}  // namespace engine

#include "engine/platform/PlatformServices.h"

#include <SDL2/SDL.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown SDL error";
}

namespace {

// Without a renderer the overlay hooks still run every frame, as they do when drawing (the
// interface notes its overlay labels there).
class OverlayPass final : public EngineSystem {
public:
    explicit OverlayPass(Engine& engine) : engine_(engine) { engine.addSystem(this); }
    ~OverlayPass() override { engine_.removeSystem(this); }  // a system only, not a service
    void render() override {
        if (engine_.hasScene()) engine_.runOverlay();
    }

private:
    Engine& engine_;
};

}  // namespace

PlatformServices::PlatformServices() = default;
PlatformServices::~PlatformServices() { destroy(); }

bool PlatformServices::create(Engine& engine, const PlatformOptions& options, SDL_Renderer* sdl, bool soundDevice,
                              std::string& error) {
    engine_ = &engine;

    input_ = std::make_unique<Input>();
    input_->install(engine);
    if (options.touch) input_->forceHandheld(true);
    if (!options.replayPath.empty() && !input_->startReplay(options.replayPath, error)) return false;
    if (!options.recordPath.empty() && !input_->startRecording(options.recordPath, error, options.recordRun)) return false;
    // The interface reads the input snapshot in its own beginFrame: it comes after input.
    ui_ = std::make_unique<ui::UiSystem>();
    ui_->install(engine);

    physics_ = std::make_unique<Physics>();
    physics_->install(engine);
    navigation_ = std::make_unique<Navigation>();
    navigation_->install(engine);

    AudioOptions ao;
    ao.openDevice = soundDevice;
    ao.openInBackground = true;  // the first frame does not wait for the sound system
    audio_ = std::make_unique<Audio>(ao);
    audio_->install(engine);

    if (sdl) {
        renderer_ = std::make_unique<Renderer>(sdl);
        renderer_->install(engine);
    } else {
        fonts_ = std::make_unique<FontCache>();
        engine.provide<FontCache>(fonts_.get());
        overlay_ = std::make_unique<OverlayPass>(engine);
    }
    return true;
}

void PlatformServices::destroy() {
    // Each service leaves the engine in its destructor. The interface goes first: it draws
    // through the renderer's hook.
    ui_.reset();
    overlay_.reset();
    renderer_.reset();
    if (fonts_ && engine_ && engine_->find<FontCache>() == fonts_.get()) engine_->provide<FontCache>(nullptr);
    fonts_.reset();
    audio_.reset();
    navigation_.reset();
    physics_.reset();
    input_.reset();
}

}  // namespace engine

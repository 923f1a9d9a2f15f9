#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Vec2.h"
#include "engine/render/FontCache.h"
#include "engine/render/Bitmap.h"
#include "engine/render/InterfaceLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Drawable;
}

namespace engine {

// What part of the world the screen shows: an orthographic view.
struct View {
    Vec2 center{};            // world point at the middle of the output
    float halfHeight = 5.0f;  // world units from the middle to the top edge
};

// How a quad is placed on screen, for the screen-space calls.
struct DrawOptions {
    Color tint = Color::white();  // multiplies the texture's colour and alpha
    float rotation = 0.0f;        // degrees counter-clockwise, about the pivot
    Vec2 pivot{0.0f, 0.0f};       // fraction of the quad, from its top-left: the point put at
                                  // `position` and turned about
    bool flipX = false;
    bool flipY = false;
};

// Screen-space drawing hook, called in the order added.
using DrawCallback = std::function<void(class Renderer&)>;

// Draws a frame: the world (every active `Drawable` component, by sorting layer, then order
// within the layer, then creation order), then the interface (the callbacks added with
// `addInterfaceDrawer`), then the overlay (`Component::onOverlay` of every active component).
//
// Two coordinate spaces:
// - screen: pixels of the output, origin at the top-left, y down. The interface draws here.
// - world: world units, y up, through the view (the main camera when there is one).
//
// The platform owns the window and the SDL renderer; this draws into it and leaves
// presenting the frame to the platform (so a screenshot can read it first).
class Renderer final : public EngineSystem {
public:
    explicit Renderer(SDL_Renderer* sdl);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    // Frees every uploaded texture and leaves the engine it was installed in.
    ~Renderer() override;

    // Provides this as the engine's Renderer service (and its FontCache) and adds it as a
    // system.
    void install(Engine& engine);
    // Leaves the engine it was installed in (also done by the destructor).
    void uninstall();

    SDL_Renderer* sdl() const { return sdl_; }
    FontCache& fonts() { return fonts_; }

    // --- frame -------------------------------------------------------------------------
    void setClearColor(Color c) { clearColor_ = c; }
    Color clearColor() const { return clearColor_; }
    // Off: render() draws nothing (a headless run that wants only its last frame); the
    // overlay hooks still run, their drawing calls doing nothing.
    void setDrawingEnabled(bool on) { drawingEnabled_ = on; }
    bool drawingEnabled() const { return drawingEnabled_; }
    // Tells the main camera the output's shape.
    void beginFrame() override;
    // Clears and draws world, interface and overlay. Does not present.
    void render() override;
    // Every drawable this frame draws, in drawing order (sorting layer, then sorting order,
    // ties in creation order). Valid until the next call.
    const std::vector<Drawable*>& drawOrder();
    // The pixels drawn so far this frame.
    Bitmap readPixels() const;
    // Writes the pixels drawn so far this frame as PNG. False with `error` naming the file.
    bool saveScreenshot(const std::string& path, std::string& error) const;
    // Quads and rectangles drawn in the last render().
    int drawCount() const { return drawCount_; }
    // The interface and the overlay go to `layer` (not owned; null: into the SDL output
    // with the world), whose pixels become the screen space, and the world is drawn scaled
    // down to the SDL output. readPixels() then reads the world alone.
    void setInterfaceLayer(InterfaceLayer* layer) { layer_ = layer; }
    InterfaceLayer* interfaceLayer() const { return layer_; }

    // --- screen space ------------------------------------------------------------------
    // Size of the output in pixels (the window's drawable size, larger than the window's
    // size on a high-DPI screen; the interface layer's, when there is one).
    Vec2 outputSize() const;
    // Window coordinates (SDL mouse and touch events) to output pixels.
    Vec2 windowToOutput(Vec2 windowPoint) const;
    // `src` of `texture` stretched over `size` pixels, `position` being where the pivot lands.
    void drawTexture(const Texture& texture, const PixelRect& src, Vec2 position, Vec2 size,
                     const DrawOptions& options = {});
    // The whole texture.
    void drawTexture(const Texture& texture, Vec2 position, Vec2 size, const DrawOptions& options = {});
    // A solid rectangle (options.tint is its colour).
    void fillRect(Vec2 position, Vec2 size, const DrawOptions& options);
    void fillRect(Vec2 position, Vec2 size, Color color);
    // A one-pixel outline, not rotated.
    void drawRect(Vec2 position, Vec2 size, Color color);
    // A smooth-edged solid disc.
    void fillCircle(Vec2 center, float radius, Color color);

    // --- world space -------------------------------------------------------------------
    // The view used when no main camera is installed.
    void setView(const View& view) { view_ = view; }
    // The view of the frame being drawn: the main camera's (Camera::main, with its virtual
    // camera's shake) or, without one, setView's.
    View view() const;
    // Output pixels per world unit at the current view.
    float pixelsPerUnit() const;
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    // `sprite` with its pivot at `position`, turned `rotation` degrees counter-clockwise and
    // scaled by `scale` (a negative scale mirrors).
    void drawSprite(const Sprite& sprite, Vec2 position, float rotation = 0.0f, Vec2 scale = {1, 1},
                    Color tint = Color::white(), bool flipX = false, bool flipY = false);
    // Part of a texture as a world quad: `size` world units, `position` its top-left corner
    // (no rotation). Used for tiles, where a thousand quads must stay cheap.
    void drawTextureWorld(const Texture& texture, const PixelRect& src, Vec2 topLeft, Vec2 size,
                          Color tint = Color::white(), bool flipX = false, bool flipY = false);
    // A solid world rectangle centred on `center`.
    void fillRectWorld(Vec2 center, Vec2 size, Color color, float rotation = 0.0f);

    // --- hooks -------------------------------------------------------------------------
    // Adds a screen-space drawer run after the world and before the overlay; returns its
    // id. The interface draws itself through one of these.
    int addInterfaceDrawer(DrawCallback drawer);
    void removeInterfaceDrawer(int id);

    // The texture uploaded for `texture`, made on first use.
    SDL_Texture* upload(const Texture& texture);
    // The drawing device was reset and took every uploaded texture with it (SDL's
    // SDL_RENDER_DEVICE_RESET): forget them, so each is uploaded again when next drawn.
    void deviceReset();

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;  // render() count of its last draw
    };
    View liveView() const;
    void drawWorld();
    struct DrawKey {
        int layer, order;
        uint64_t created;
        Drawable* drawable;
    };
    std::vector<DrawKey> drawKeys_;    // reused every frame
    std::vector<Drawable*> drawList_;  // reused every frame
    void releaseUnused();
    void copy(const Texture& texture, const PixelRect& src, Vec2 topLeft, Vec2 size, float rotation,
              Vec2 center, Color tint, bool flipX, bool flipY);
    void copyToLayer(const Texture& texture, const PixelRect& src, Vec2 topLeft, Vec2 size, float rotation,
                     Vec2 center, Color tint, bool flipX, bool flipY);
    Vec2 sdlOutputSize() const;

    SDL_Renderer* sdl_;
    Engine* engine_ = nullptr;
    FontCache fonts_;
    Color clearColor_{0.08f, 0.09f, 0.1f, 1.0f};
    bool drawingEnabled_ = true;
    View view_;
    View frameView_;
    bool inFrame_ = false;
    bool suppressed_ = false;  // overlay hooks of an undrawn frame: draw calls do nothing
    int drawCount_ = 0;
    uint64_t renderCount_ = 0;
    InterfaceLayer* layer_ = nullptr;
    bool toLayer_ = false;   // drawing the interface or the overlay onto layer_
    bool worldScaled_ = false;
    Vec2 frameOutput_{};     // outputSize() while a frame is drawn: asked for every quad
    std::unordered_map<uint64_t, Upload> uploads_;
    TexturePtr white_;
    TexturePtr disc_;
    struct Drawer {
        int id;
        DrawCallback fn;
    };
    std::vector<Drawer> drawers_;
    int nextDrawerId_ = 1;
};

}  // namespace engine

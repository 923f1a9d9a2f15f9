/*
 * Draws a frame through SDL: the scene's drawables first, then the interface drawers and the
 * engine's overlay, which go to the InterfaceLayer when one is set. Textured drawing, filled
 * shapes included, funnels into copy(), which drops invisible quads and then either uploads the
 * texture and draws it with SDL or hands a quad to the layer. World-space calls first convert
 * units to pixels with the frame's view. Size and view are fixed at the start of render(), so
 * everything in a frame agrees on them. Uploaded textures are cached by texture id and freed after
 * a spell without use.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/ImageIO.h"

namespace engine {

namespace {

// An upload not drawn for this many frames is freed (old text, sprites of gone objects).
constexpr uint64_t kUnusedFrames = 120;

Uint8 channel(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

Bitmap discImage(int size) {
    Bitmap img(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre. With size 128 the radius is 64, and pixel (0, 63)
            // lies about 63.5 from the middle, so its cover is about 0.5 and its alpha 127.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // One pixel of soft edge keeps the rim from stair-stepping when scaled.
            float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(cover * 255.0f));
        }
    return img;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl) {
    // Solid shapes are a stretched white pixel or a scaled white disc, so they take the same path
    // as any texture and get their colour from the tint.
    Bitmap px(1, 1);
    px.pixels = {255, 255, 255, 255};
    white_ = makeTexture(std::move(px), "white", false);
    disc_ = makeTexture(discImage(128), "disc", true);
    if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    // Comes first so the engine no longer points at this object or its font cache. The SDL
    // renderer is not destroyed here and must still exist while its textures are released.
    uninstall();
    for (auto& [id, u] : uploads_) SDL_DestroyTexture(u.texture);
}

void Renderer::install(Engine& engine) {
    engine_ = &engine;
    engine.installService(*this);
    engine.provide<FontCache>(&fonts_);
}

void Renderer::uninstall() {
    if (!engine_) return;
    engine_->uninstallService(*this);
    // The font cache is withdrawn only while it is still this renderer's, so one provided later by
    // someone else stays in place.
    if (engine_->find<FontCache>() == &fonts_) engine_->provide<FontCache>(nullptr);
    engine_ = nullptr;
}

// --- frame -----------------------------------------------------------------------------

void Renderer::render() {
    if (!drawingEnabled_ || !sdl_) {
        // The overlay hook runs every frame all the same, drawn or not, so a component's
        // overlay step does not depend on whether anyone looks.
        if (engine_ && engine_->hasScene()) {
            // While this is set, copy(), upload() and drawRect() return at once, so overlay code
            // runs in full but leaves no pixels. renderCount_ does not advance either, so cached
            // uploads do not age.
            suppressed_ = true;
            engine_->runOverlay();
            suppressed_ = false;
        }
        return;
    }
    ++renderCount_;
    drawCount_ = 0;
    // Must be read before inFrame_ is set, because from then on outputSize() returns this stored
    // value. A resize in mid-frame therefore takes effect in the next one.
    frameOutput_ = outputSize();
    inFrame_ = true;
    // Calls liveView() directly, since view() would now return the previous frame's stored view.
    // Fixing it here keeps the picture steady if a hook moves the camera.
    frameView_ = liveView();
    if (layer_) {
        // The world is laid out in the layer's pixels and lands on the coarser SDL output.
        const Vec2 out = sdlOutputSize();
        // A layer 1200 pixels wide over an SDL output 400 wide gives a scale of 1/3, so a world
        // quad placed at x = 600 lands at 200. An empty layer is skipped to avoid dividing by
        // zero.
        if (frameOutput_.x > 0.0f && frameOutput_.y > 0.0f)
            SDL_RenderSetScale(sdl_, out.x / frameOutput_.x, out.y / frameOutput_.y);
        worldScaled_ = true;
        layer_->beginFrame();
    } else if (worldScaled_) {
        // The scale persists in SDL between frames, so it is put back once after the layer has
        // been taken away.
        SDL_RenderSetScale(sdl_, 1.0f, 1.0f);
        worldScaled_ = false;
    }
    SDL_SetRenderDrawColor(sdl_, channel(clearColor_.r), channel(clearColor_.g), channel(clearColor_.b),
                           channel(clearColor_.a));
    SDL_RenderClear(sdl_);
    if (engine_ && engine_->hasScene()) drawWorld();
    // Set only after the world is drawn: world quads go to the SDL output, and everything from
    // here to the end of the overlay goes to the layer.
    toLayer_ = layer_ != nullptr;
    // By index: a drawer may add or remove drawers.
    for (size_t i = 0; i < drawers_.size(); ++i) {
        // Called through a copy, because a drawer that adds another may make the vector reallocate
        // and destroy the stored callback while it runs.
        DrawCallback fn = drawers_[i].fn;
        fn(*this);
    }
    if (engine_ && engine_->hasScene()) engine_->runOverlay();
    toLayer_ = false;
    if (layer_) layer_->endFrame();
    inFrame_ = false;
    // Checked every 60 drawn frames, so an unused texture is freed between 121 and 180 frames
    // after its last use. If it is needed again, upload() recreates it.
    if (renderCount_ % 60 == 0) releaseUnused();
}

// The result refers to a member that keeps its memory between frames; the next call overwrites it.
const std::vector<Drawable*>& Renderer::drawOrder() {
    std::vector<Drawable*>& list = drawList_;
    list.clear();
    if (!engine_ || !engine_->hasScene()) return list;
    // Sorted by keys gathered once, not by chasing each drawable's object in every comparison.
    using Key = DrawKey;
    std::vector<Key>& keys = drawKeys_;
    keys.clear();
    // A drawable made during this frame's hooks is drawn from its first started frame on.
    for (Component* c : engine_->scene().roll<Drawable>())
        if (c->started()) {
            auto* d = static_cast<Drawable*>(c);
            keys.push_back({d->sortingLayer, d->sortingOrder, Scene::creationKey(*d), d});
        }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // std::sort does not keep equal elements in order, so the creation key is what makes ties
        // stable from frame to frame.
        return a.created < b.created;
    });
    for (const Key& k : keys) list.push_back(k.drawable);
    return list;
}

void Renderer::drawWorld() {
    // The list holds bare pointers, which is why a draw() must not destroy drawables.
    for (Drawable* d : drawOrder()) d->draw(*this);
}

void Renderer::releaseUnused() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (renderCount_ - it->second.lastUsed > kUnusedFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

Bitmap Renderer::readPixels() const {
    Vec2 size = outputSize();
    Bitmap img(static_cast<int>(size.x), static_cast<int>(size.y));
    if (img.empty() || !sdl_) return img;
    // A failed read gives back an empty picture instead of a blank one of full size, which is how
    // saveScreenshot() notices it.
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) != 0)
        return Bitmap{};
    return img;
}

bool Renderer::saveScreenshot(const std::string& path, std::string& error) const {
    Bitmap img = readPixels();
    if (img.empty()) {
        error = "cannot write the screenshot " + path + ": nothing could be read back from the renderer (" +
                SDL_GetError() + ")";
        return false;
    }
    // What is on screen is opaque; some drivers leave the alpha byte at 0.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return savePng(img, path, error);
}

// --- screen space ----------------------------------------------------------------------

Vec2 Renderer::sdlOutputSize() const {
    // The zeros remain when there is no SDL renderer, so callers see an empty output.
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Renderer::outputSize() const {
    if (inFrame_) return frameOutput_;
    return layer_ ? layer_->size() : sdlOutputSize();
}

// Window coordinates and output pixels differ on high-density screens: in a window 800 wide with
// an output of 1600, x = 100 becomes 200. Without a window, or with one of no size, the point is
// returned as it came.
Vec2 Renderer::windowToOutput(Vec2 p) const {
    SDL_Window* win = sdl_ ? SDL_RenderGetWindow(sdl_) : nullptr;
    if (!win) return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win, &ww, &wh);
    Vec2 out = outputSize();
    if (ww <= 0 || wh <= 0) return p;
    return {p.x * out.x / ww, p.y * out.y / wh};
}

// The SDL copy is made on first draw and found by id afterwards, so later changes to the pixels
// under the same id would not show. Each hit refreshes lastUsed, which keeps the texture from
// being released. A failure is not remembered, so the next draw tries again.
SDL_Texture* Renderer::upload(const Texture& texture) {
    if (suppressed_) return nullptr;
    auto it = uploads_.find(texture.id());
    if (it != uploads_.end()) {
        it->second.lastUsed = renderCount_;
        return it->second.texture;
    }
    if (!sdl_ || texture.image().empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                       texture.height());
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, texture.image().pixels.data(), texture.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, texture.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    uploads_[texture.id()] = Upload{t, renderCount_};
    return t;
}

// Forgetting the entries is enough to recover: the next draw of each texture uploads it again from
// its picture in memory.
void Renderer::deviceReset() {
    // The SDL textures are gone already; destroying them again would be a fault.
    uploads_.clear();
}

namespace {

// Whether a quad at `topLeft` of `size`, turned by `degrees` about `center` (relative to its
// top-left corner), may touch an output of `out` pixels. A quad wholly off the output changes
// no pixel, yet SDL's software renderer makes a turned copy of it before it clips.
bool mayShow(Vec2 topLeft, Vec2 size, float degrees, Vec2 center, Vec2 out) {
    constexpr float kMargin = 2.0f;  // pixels: SDL rounds the corners and may smooth past them
    float x0 = topLeft.x, y0 = topLeft.y, x1 = topLeft.x + size.x, y1 = topLeft.y + size.y;
    if (degrees != 0.0f) {
        // The corners turned about the centre; counter-clockwise on a screen whose y grows down.
        const float a = degrees * 0.017453292f, c = std::cos(a), s = std::sin(a);
        const float px = topLeft.x + center.x, py = topLeft.y + center.y;
        // Starts inside out so that the first corner replaces all four bounds.
        x0 = y0 = INFINITY;
        x1 = y1 = -INFINITY;
        for (Vec2 k : {Vec2{-center.x, -center.y}, Vec2{size.x - center.x, -center.y}, Vec2{-center.x, size.y - center.y},
                       Vec2{size.x - center.x, size.y - center.y}}) {
            // For a corner 10 pixels right of the pivot, 90 degrees gives x = px and y = py - 10:
            // it moves up the screen, which is counter-clockwise.
            const float x = px + k.x * c + k.y * s, y = py - k.x * s + k.y * c;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // Tests the upright box around the turned quad, so a quad near a screen corner may pass
    // without touching it. It errs only towards drawing.
    return x1 >= -kMargin && y1 >= -kMargin && x0 <= out.x + kMargin && y0 <= out.y + kMargin;
}

}  // namespace

// The visibility tests come before the upload, so a texture that stays off screen costs no video
// memory and its cached copy is allowed to age out.
void Renderer::copy(const Texture& texture, const PixelRect& src, Vec2 topLeft, Vec2 size, float rotation,
                    Vec2 center, Color tint, bool flipX, bool flipY) {
    if (tint.a <= 0.0f || suppressed_) return;
    if (!mayShow(topLeft, size, rotation, center, outputSize())) return;
    if (toLayer_) {
        copyToLayer(texture, src, topLeft, size, rotation, center, tint, flipX, flipY);
        return;
    }
    SDL_Texture* tex = upload(texture);
    if (!tex) return;
    // Colour and alpha modulation are stored on the SDL texture, which all its draws share, so
    // both are set each time or the last tint would carry over.
    SDL_SetTextureColorMod(tex, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(tex, channel(tint.a));
    SDL_Rect s{src.x, src.y, src.w, src.h};
    SDL_FRect d{topLeft.x, topLeft.y, size.x, size.y};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rotation == 0.0f && flip == 0) {
        SDL_RenderCopyF(sdl_, tex, &s, &d);
    } else {
        SDL_FPoint c{center.x, center.y};
        // SDL turns clockwise on screen; ours is counter-clockwise.
        SDL_RenderCopyExF(sdl_, tex, &s, &d, -static_cast<double>(rotation), &c, static_cast<SDL_RendererFlip>(flip));
    }
    ++drawCount_;
}

void Renderer::copyToLayer(const Texture& texture, const PixelRect& src, Vec2 topLeft, Vec2 size, float rotation,
                           Vec2 center, Color tint, bool flipX, bool flipY) {
    // Also keeps the divisions by width and height below from dividing by zero.
    if (texture.image().empty()) return;
    // The same quad SDL would make: turned about `center`, counter-clockwise on a screen whose
    // y grows down, the texture mirrored by swapping its coordinates.
    const float a = rotation * 0.017453292f, c = std::cos(a), s = std::sin(a);
    const Vec2 pivot = topLeft + center;
    // Pixels become fractions of the texture: a source starting at 32 and 32 wide in a texture 128
    // wide runs from 0.25 to 0.5. A horizontal flip swaps those two ends and leaves the corners
    // where they are.
    float u0 = static_cast<float>(src.x) / texture.width(), u1 = static_cast<float>(src.x + src.w) / texture.width();
    float v0 = static_cast<float>(src.y) / texture.height(), v1 = static_cast<float>(src.y + src.h) / texture.height();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const uint8_t r = channel(tint.r), g = channel(tint.g), b = channel(tint.b), al = channel(tint.a);
    // Takes a corner as an offset from the unturned top-left, makes it relative to the pivot,
    // turns it, and moves it to its place on the layer.
    auto corner = [&](float kx, float ky, float u, float v) {
        kx -= center.x, ky -= center.y;
        return InterfaceLayer::Vertex{pivot.x + kx * c + ky * s, pivot.y - kx * s + ky * c, u, v, r, g, b, al};
    };
    const InterfaceLayer::Vertex quad[4] = {corner(0.0f, 0.0f, u0, v0), corner(size.x, 0.0f, u1, v0),
                                            corner(size.x, size.y, u1, v1), corner(0.0f, size.y, u0, v1)};
    layer_->drawQuad(texture, quad);
    ++drawCount_;
}

void Renderer::drawTexture(const Texture& texture, const PixelRect& src, Vec2 position, Vec2 size,
                           const DrawOptions& o) {
    // A source with no width and no height stands for the whole texture.
    PixelRect r = (src.w == 0 && src.h == 0) ? PixelRect{0, 0, texture.width(), texture.height()} : src;
    Vec2 center{o.pivot.x * size.x, o.pivot.y * size.y};
    // `position` is where the pivot lands. A 100 by 40 quad with pivot (0.5, 0.5) at (200, 100)
    // has its top-left at (150, 80) and turns about its middle.
    copy(texture, r, position - center, size, o.rotation, center, o.tint, o.flipX, o.flipY);
}

void Renderer::drawTexture(const Texture& texture, Vec2 position, Vec2 size, const DrawOptions& options) {
    drawTexture(texture, PixelRect{}, position, size, options);
}

void Renderer::fillRect(Vec2 position, Vec2 size, const DrawOptions& options) {
    drawTexture(*white_, PixelRect{0, 0, 1, 1}, position, size, options);
}

void Renderer::fillRect(Vec2 position, Vec2 size, Color color) {
    DrawOptions o;
    o.tint = color;
    fillRect(position, size, o);
}

void Renderer::drawRect(Vec2 position, Vec2 size, Color color) {
    if (!sdl_ || suppressed_) return;
    if (toLayer_) {
        // The layer draws quads only: the outline as four one-pixel bars inside the rectangle.
        const float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
        fillRect(position, {w, 1.0f}, color);
        if (h > 1.0f) fillRect({position.x, position.y + h - 1.0f}, {w, 1.0f}, color);
        // The side bars leave out the top and bottom rows, so a translucent colour is not blended
        // twice at the corners. With a height of 10 they start one pixel down and are 8 long.
        if (h > 2.0f) {
            fillRect({position.x, position.y + 1.0f}, {1.0f, h - 2.0f}, color);
            if (w > 1.0f) fillRect({position.x + w - 1.0f, position.y + 1.0f}, {1.0f, h - 2.0f}, color);
        }
        return;
    }
    SDL_SetRenderDrawColor(sdl_, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    SDL_FRect r{position.x, position.y, size.x, size.y};
    SDL_RenderDrawRectF(sdl_, &r);
    ++drawCount_;
}

void Renderer::fillCircle(Vec2 center, float radius, Color color) {
    DrawOptions o;
    o.tint = color;
    o.pivot = {0.5f, 0.5f};
    // The pivot is the disc's middle and the size is the diameter, so `center` stays the centre at
    // any radius.
    drawTexture(*disc_, center, {radius * 2.0f, radius * 2.0f}, o);
}

// --- world space -----------------------------------------------------------------------

View Renderer::view() const { return inFrame_ ? frameView_ : liveView(); }

// The scene's main camera decides the view; the stored view_ serves when there is no scene or no
// camera.
View Renderer::liveView() const {
    if (engine_ && engine_->hasScene())
        if (const Camera* cam = Camera::main(engine_->scene())) {
            CameraView v = cam->view();
            return View{v.center, v.orthographicSize};
        }
    return view_;
}

void Renderer::beginFrame() {
    // The camera's viewport mapping needs the screen's shape before anyone asks this frame.
    if (engine_ && engine_->hasScene())
        if (Camera* cam = Camera::main(engine_->scene())) {
            Vec2 out = outputSize();
            cam->setScreenSize(out.x, out.y);
        }
}

float Renderer::pixelsPerUnit() const {
    View v = view();
    Vec2 out = outputSize();
    // An output 1080 high with a half height of 5 gives 108 pixels per unit. A view with no height
    // falls back to 1 instead of dividing by zero.
    return v.halfHeight > 0.0f ? out.y / (2.0f * v.halfHeight) : 1.0f;
}

Vec2 Renderer::worldToScreen(Vec2 w) const {
    View v = view();
    Vec2 out = outputSize();
    float ppu = pixelsPerUnit();
    // World y grows up and screen y grows down, hence the opposite signs. On 1920 by 1080 at 108
    // pixels per unit, centred on the origin, world (1, 2) lands at (1068, 324).
    return {(w.x - v.center.x) * ppu + out.x * 0.5f, out.y * 0.5f - (w.y - v.center.y) * ppu};
}

// The inverse of worldToScreen(); a change to one has to be matched in the other.
Vec2 Renderer::screenToWorld(Vec2 s) const {
    View v = view();
    Vec2 out = outputSize();
    float ppu = pixelsPerUnit();
    return {(s.x - out.x * 0.5f) / ppu + v.center.x, (out.y * 0.5f - s.y) / ppu + v.center.y};
}

void Renderer::drawSprite(const Sprite& sprite, Vec2 position, float rotation, Vec2 scale, Color tint, bool flipX,
                          bool flipY) {
    if (!sprite.texture || sprite.pixelsPerUnit <= 0.0f) return;
    PixelRect r = sprite.rect();
    const float ppu = pixelsPerUnit();
    // A negative scale is a mirror about the pivot, the same as a flip.
    if (scale.x < 0.0f) flipX = !flipX;
    // Toggled, not set, so a negative scale together with a flip cancels out.
    if (scale.y < 0.0f) flipY = !flipY;
    // A sprite 64 pixels wide at 32 per unit is 2 units; scaled by 1.5 and shown at 108 pixels per
    // unit it covers 324 pixels.
    Vec2 size{r.w / sprite.pixelsPerUnit * std::fabs(scale.x) * ppu, r.h / sprite.pixelsPerUnit * std::fabs(scale.y) * ppu};
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // The pivot is mirrored with the picture, so the same point of the artwork stays on
    // `position`: 0.25 becomes 0.75 when flipped.
    Vec2 pivot{flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x, flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y};
    Vec2 center{pivot.x * size.x, pivot.y * size.y};
    Vec2 at = worldToScreen(position);
    copy(*sprite.texture, r, at - center, size, rotation, center, tint, flipX, flipY);
}

// `topLeft` is a world point, so the quad reaches from it towards smaller world y.
void Renderer::drawTextureWorld(const Texture& texture, const PixelRect& src, Vec2 topLeft, Vec2 size, Color tint,
                                bool flipX, bool flipY) {
    const float ppu = pixelsPerUnit();
    Vec2 at = worldToScreen(topLeft);
    copy(texture, src, at, {size.x * ppu, size.y * ppu}, 0.0f, {}, tint, flipX, flipY);
}

void Renderer::fillRectWorld(Vec2 center, Vec2 size, Color color, float rotation) {
    const float ppu = pixelsPerUnit();
    Vec2 px{size.x * ppu, size.y * ppu};
    Vec2 c{px.x * 0.5f, px.y * 0.5f};
    // Pivot and offset are both half the pixel size, so the rectangle is centred on `center` and
    // turns about it.
    copy(*white_, PixelRect{0, 0, 1, 1}, worldToScreen(center) - c, px, rotation, c, color, false, false);
}

// --- hooks -----------------------------------------------------------------------------

int Renderer::addInterfaceDrawer(DrawCallback drawer) {
    // Ids only count up and are not reused, so an old id cannot remove a newer drawer.
    int id = nextDrawerId_++;
    drawers_.push_back(Drawer{id, std::move(drawer)});
    return id;
}

void Renderer::removeInterfaceDrawer(int id) {
    // An unknown id removes nothing, and the remaining drawers keep their order, which is also
    // their drawing order.
    std::erase_if(drawers_, [id](const Drawer& d) { return d.id == id; });
}

}  // namespace engine

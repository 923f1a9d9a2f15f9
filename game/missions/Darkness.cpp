/*
 * The late frame records where the survivor stands and whether the light is on, and draw uses
 * both. It fills the area around the opening's square with up to four plain strips, then draws a
 * cached round picture in the square. alphaAt gives the same fade as a number, so its curve and
 * the picture's must stay alike.
 */
#include "game/missions/Darkness.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kOpeningPixels = 128;
const engine::Color kShadow{0.0f, 0.0f, 0.02f, 1.0f};

// Eases 0 to 1 with a flat slope at both ends, so the fade shows no hard ring; 0.5 stays 0.5.
// Expects t within 0 to 1, hence the clamps at the callers.
float smooth(float t) { return t * t * (3 - 2 * t); }

// The opening as a picture: clear in the middle, opaque from the rim out, `inner` the
// clear part as a fraction of the half width. One per fraction, made once.
const engine::Texture& opening(float inner) {
    static std::map<int, engine::TexturePtr> made;
    // Keyed in thousandths, since floats make poor keys. The default radii give 1.6 / 2.9, key
    // 552, and 4.5 / 7.25, key 621, so two pictures serve both states.
    const int key = static_cast<int>(std::lround(inner * 1000.0f));
    engine::TexturePtr& t = made[key];
    if (!t) {
        engine::Bitmap b(kOpeningPixels, kOpeningPixels);
        const float half = kOpeningPixels * 0.5f;
        for (int y = 0; y < kOpeningPixels; ++y)
            for (int x = 0; x < kOpeningPixels; ++x) {
                // Measured from pixel centres, with 1 at the middle of each side. The corners
                // exceed 1 and clamp to opaque, meeting the plain strips.
                const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
                const float a = smooth(std::clamp((r - inner) / (1.0f - inner), 0.0f, 1.0f));
                uint8_t* p = b.at(x, y);
                p[0] = 0;
                p[1] = 0;
                p[2] = static_cast<uint8_t>(kShadow.b * 255.0f);
                p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
            }
        t = engine::makeTexture(std::move(b), "darkness_opening");
    }
    return *t;
}

}  // namespace

// Unlit with the defaults, the fade runs from 1.6 to 2.9 units: at 2.25 it is half way, giving
// 0.86 * 0.5 = 0.43.
float Darkness::alphaAt(float distance) const {
    const float r = radius();
    return shade * smooth(std::clamp((distance - r) / (outerRadius() - r), 0.0f, 1.0f));
}

void Darkness::onLateFrame() {
    engine::GameObject* player = scene().findWithTag("Player");
    // Without a player or a second child the light counts as off.
    lit_ = player && player->child(1) && player->child(1)->activeSelf();
    // With no player the opening is put far away, so the whole area is drawn in plain shadow.
    survivor_ = player ? player->position() : engine::Vec2{1e9f, 1e9f};
}

void Darkness::draw(engine::Renderer& renderer) {
    // In whole screen pixels, so the opening and the plain shadow around it meet without a seam.
    const engine::Vec2 c = gameObject().position();
    const engine::Vec2 a = renderer.worldToScreen({c.x - size.x * 0.5f, c.y + size.y * 0.5f});
    const engine::Vec2 b = renderer.worldToScreen({c.x + size.x * 0.5f, c.y - size.y * 0.5f});
    const float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
    const float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
    const engine::Vec2 out = renderer.outputSize();
    if (x1 <= 0 || y1 <= 0 || x0 >= out.x || y0 >= out.y) return;

    engine::Color tint = kShadow;
    tint.a = shade;
    // Skips strips without width or height, which occur where the opening reaches past the area's
    // edge.
    auto fill = [&](float l, float t, float r, float bottom) {
        if (r > l && bottom > t) renderer.fillRect({l, t}, {r - l, bottom - t}, tint);
    };
    // The opening's square on screen, clipped to the area.
    const float rim = outerRadius() * renderer.pixelsPerUnit();
    const engine::Vec2 s = renderer.worldToScreen(survivor_);
    const float ox0 = std::round(s.x - rim), ox1 = std::round(s.x + rim);
    const float oy0 = std::round(s.y - rim), oy1 = std::round(s.y + rim);
    const float ix0 = std::max(x0, ox0), ix1 = std::min(x1, ox1);
    const float iy0 = std::max(y0, oy0), iy1 = std::min(y1, oy1);
    // The opening misses the area altogether, so one rectangle covers it.
    if (ix1 <= ix0 || iy1 <= iy0) {
        fill(x0, y0, x1, y1);
        return;
    }
    // The side strips take the full height and the other two only the width between them. Nothing
    // overlaps, as a translucent shadow laid twice would show darker.
    fill(x0, y0, ix0, y1);    // left of the opening
    fill(ix1, y0, x1, y1);    // right of it
    fill(ix0, y0, ix1, iy0);  // above it
    fill(ix0, iy1, ix1, y1);  // below it
    const engine::Texture& t = opening(radius() / outerRadius());
    // Picture pixels per screen pixel: a square 256 wide gives 0.5, so an area edge cutting off
    // its first 64 pixels starts the source at 32.
    const float texel = static_cast<float>(kOpeningPixels) / (ox1 - ox0);
    engine::PixelRect src{static_cast<int>((ix0 - ox0) * texel), static_cast<int>((iy0 - oy0) * texel),
                          std::max(1, static_cast<int>(std::lround((ix1 - ix0) * texel))),
                          std::max(1, static_cast<int>(std::lround((iy1 - iy0) * texel)))};
    // Keeps the source rectangle within the picture after rounding and the minimum of one pixel.
    src.w = std::min(src.w, kOpeningPixels - src.x);
    src.h = std::min(src.h, kOpeningPixels - src.y);
    engine::DrawOptions o;
    o.tint = tint;
    renderer.drawTexture(t, src, {ix0, iy0}, {ix1 - ix0, iy1 - iy0}, o);
}

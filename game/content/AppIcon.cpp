#include "game/content/AppIcon.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "game/content/ContentTable.h"
#include "game/content/Painter.h"

namespace content {

namespace {

constexpr int kMaster = 512;  // drawn once this big, then averaged down to each size

// The colour of `src` at (x, y) in its pixels, bilinear, clear outside.
Ink sample(const engine::Bitmap& src, float x, float y) {
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int px = x0 + i, py = y0 + j;
            if (px < 0 || py < 0 || px >= src.width || py >= src.height) continue;
            const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const uint8_t* p = src.at(px, py);
            const float a = p[3] / 255.0f;
            for (int k = 0; k < 3; ++k) acc[k] += p[k] / 255.0f * a * w;  // premultiplied
            acc[3] += a * w;
        }
    if (acc[3] <= 0) return {0, 0, 0, 0};
    return {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
}

// `sprite` turned by `degrees` (clockwise on screen) and scaled by `scale` about its centre,
// put with its centre at (cx, cy) and multiplied by `tint`, as the game tints its zombies.
void drawTurned(Painter& p, const engine::Bitmap& sprite, float cx, float cy, float scale, float degrees, Ink tint) {
    const float a = radians(degrees), c = std::cos(a), s = std::sin(a);
    const float reach = std::hypot(sprite.width, sprite.height) * scale / 2;
    const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(p.width(), static_cast<int>(cx + reach) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(p.height(), static_cast<int>(cy + reach) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float dx = (x + 0.5f - cx) / scale, dy = (y + 0.5f - cy) / scale;
            Ink ink = sample(sprite, c * dx + s * dy + sprite.width / 2.0f, -s * dx + c * dy + sprite.height / 2.0f);
            if (ink.a <= 0) continue;
            ink.r *= tint.r;
            ink.g *= tint.g;
            ink.b *= tint.b;
            p.blendPixel(x, y, ink, 1.0f);
        }
}

engine::Bitmap master() {
    Painter p(kMaster, kMaster);
    const float mid = kMaster / 2.0f;
    const auto tile = shape::box(mid, mid, mid - 8, mid - 8, 96);

    // The night town of the menus, its middle cropped to a square and dimmed a little.
    const engine::Bitmap backdrop = makeSprite("menu_backdrop");
    const float crop = static_cast<float>(std::min(backdrop.width, backdrop.height));
    const float left = (backdrop.width - crop) / 2, top = (backdrop.height - crop) / 2;
    p.fill(tile, [&](float x, float y) {
        Ink c = sample(backdrop, left + x / kMaster * crop, top + y / kMaster * crop);
        c = shade(c, 0.8f);
        c.a = 1;
        return c;
    });
    // A red glow behind the zombie, so it stands out at 64 pixels.
    p.fill(tile, radial(mid, mid + 20, 230, hex(0x8a1a1a, 0.55f), hex(0x8a1a1a, 0.0f)));

    // A green zombie walking at the viewer, arms first.
    drawTurned(p, makeSprite("zombie_green"), mid, mid + 40, 5.0f, 90, Ink{0.55f, 0.95f, 0.45f});

    // The gun sight on its head, in the blood red of the game's menus.
    const Ink red = hex(0xd01818);
    const float sx = mid, sy = mid - 50;
    p.fill(shape::ring(sx, sy, 124, 10), red);
    p.fill(shape::circle(sx, sy, 10), red);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        p.fill(shape::capsule(sx + dx * 70, sy + dy * 70, sx + dx * 160, sy + dy * 160, 9), red);
    return p.take();
}

}  // namespace

engine::Bitmap appIcon(int size) {
    assert(size >= 16 && size <= 1024);
    static const engine::Bitmap big = master();
    // Each pixel the average of the master's pixels it covers (weighted by alpha), so small
    // icons stay smooth rather than sparkle.
    engine::Bitmap out(size, size);
    const float step = static_cast<float>(kMaster) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            const int bx0 = static_cast<int>(x * step), bx1 = std::max(bx0 + 1, static_cast<int>((x + 1) * step));
            const int by0 = static_cast<int>(y * step), by1 = std::max(by0 + 1, static_cast<int>((y + 1) * step));
            for (int by = by0; by < by1 && by < kMaster; ++by)
                for (int bx = bx0; bx < bx1 && bx < kMaster; ++bx) {
                    const uint8_t* p = big.at(bx, by);
                    const float a = p[3] / 255.0f;
                    for (int k = 0; k < 3; ++k) acc[k] += p[k] * a;
                    acc[3] += a;
                    ++n;
                }
            uint8_t* o = out.at(x, y);
            if (acc[3] > 0)
                for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::lround(std::clamp(acc[k] / acc[3], 0.0f, 255.0f)));
            o[3] = static_cast<uint8_t>(std::lround(acc[3] / std::max(n, 1) * 255));
        }
    return out;
}

}  // namespace content

// Pictures of the menus: the title screen's backdrop and the star ratings of 0 to 5 stars.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "game/content/Painter.h"
#include "game/content/Generators.h"

namespace content::detail {

namespace {

using namespace shape;
const Ink kRim = hex(0x101018);

// Five star places in a row, the first `stars` of them gold.
engine::Bitmap starRow(int stars) {
    Painter c(360, 80);
    for (int k = 0; k < 5; ++k) {
        const float cx = 40.0f + k * 70.0f;
        if (k < stars) {
            c.fill(star(cx, 42, 32, 14, 5), radial(cx - 7, 30, 44, hex(0xFFE68A), hex(0xE6A300)));
        } else {
            c.fill(star(cx, 42, 32, 14, 5), Ink{0.1f, 0.1f, 0.13f, 0.55f});
            c.fill(subtract(star(cx, 42, 32, 14, 5), grow(star(cx, 42, 32, 14, 5), -4)), hex(0x8A8A90));
        }
    }
    c.outline(kRim, 2.2f);
    return c.take();
}

constexpr int kBackdropWidth = 960, kBackdropHeight = 540;

// A dead town at night under a large moon: layered rooftops, a water tower, dark windows
// with a few still lit, and a crowd of shambling figures on the road.
void drawBackdrop(Painter& c) {
    const int w = kBackdropWidth, h = kBackdropHeight;
    const Sdf frame = box(w / 2.0f, h / 2.0f, w / 2.0f - 1.0f, h / 2.0f - 1.0f, 4);
    c.fill(frame, [=](float, float y) {
        const float t = std::clamp(y / h, 0.0f, 1.0f);
        return t < 0.6f ? mix(hex(0x0E1424), hex(0x3A2438), t / 0.6f) : mix(hex(0x3A2438), hex(0x6A3A2A), (t - 0.6f) / 0.4f);
    });
    // Moon with a glow.
    c.fill(intersect(frame, circle(860, 96, 130)), radial(860, 96, 130, Ink{1, 0.9f, 0.7f, 0.2f}, Ink{1, 0.9f, 0.7f, 0}));
    c.fill(circle(860, 96, 54), radial(846, 82, 70, hex(0xFFF4D8), hex(0xE8D2A0)));
    for (auto [x, y, r] : {std::tuple{842.0f, 82.0f, 10.0f}, {875.0f, 114.0f, 7.0f}, {862.0f, 68.0f, 5.0f}})
        c.fill(circle(x, y, r), Ink{0.75f, 0.66f, 0.5f, 0.45f});
    // Far rooftops.
    Rng far(7);
    for (float x = 0; x < w; x += 60) {
        const float top = 250 + far.range(0, 80);
        c.fill(intersect(frame, box(x + 30, (top + h) / 2, 31, (h - top) / 2)), hex(0x1C1A2A));
    }
    // Near buildings with windows.
    Rng near(11);
    float x = -20;
    while (x < w) {
        const float bw = near.range(90, 170), top = near.range(300, 400);
        const Ink wall = hex(0x0C0B14);
        c.fill(intersect(frame, box(x + bw / 2, (top + h) / 2, bw / 2, (h - top) / 2)), wall);
        for (float wy = top + 22; wy < h - 60; wy += 34)
            for (float wx = x + 16; wx < x + bw - 16; wx += 28) {
                const float lit = near.uniform();
                const Ink glass = lit > 0.9f ? hex(0xE6B450) : (lit > 0.75f ? hex(0x3A3040) : hex(0x17151F));
                c.fill(box(wx, wy, 7, 10, 1), glass);
            }
        x += bw + near.range(-10, 20);
    }
    // Water tower on the left.
    c.fill(box(150, 250, 44, 34, 6), hex(0x0C0B14));
    c.fill(polygon({104, 222, 150, 190, 196, 222}), hex(0x0C0B14));
    for (float lx : {118.0f, 182.0f}) c.fill(capsule(lx, 280, lx, 330, 3), hex(0x0C0B14));
    // The road and the horde.
    c.fill(intersect(frame, box(w / 2.0f, 510, w / 2.0f, 34)), hex(0x0A090E));
    Rng horde(5);
    for (int k = 0; k < 14; ++k) {
        const float zx = 40 + k * 66 + horde.range(-14, 14), s = horde.range(0.8f, 1.15f), lean = horde.range(-8, 8);
        const Ink body = hex(0x07070A);
        const float base = 528;
        c.fill(capsule(zx - 6 * s, base, zx - 2 * s + lean * 0.3f, base - 34 * s, 5 * s), body);
        c.fill(capsule(zx + 6 * s, base, zx + 2 * s + lean * 0.3f, base - 34 * s, 5 * s), body);
        c.fill(ellipse(zx + lean * 0.6f, base - 56 * s, 11 * s, 24 * s, lean), body);
        c.fill(circle(zx + lean, base - 88 * s, 9 * s), body);
        // Arms reaching forward.
        c.fill(capsule(zx + lean * 0.6f, base - 70 * s, zx + lean + 26 * s, base - 74 * s, 3.5f * s), body);
        c.fill(capsule(zx + lean * 0.6f, base - 64 * s, zx + lean + 24 * s, base - 64 * s, 3.5f * s), body);
    }
    // A soft dark edge so the buttons over it read well.
    c.fill(frame, [=](float px, float py) {
        const float dx = (px - w / 2.0f) / (w / 2.0f), dy = (py - h / 2.0f) / (h / 2.0f);
        const float v = std::clamp((dx * dx + dy * dy - 0.45f) * 0.6f, 0.0f, 0.55f);
        return Ink{0, 0, 0, v};
    });
}

// Fills alone, and the largest picture of the game: drawn in bands.
engine::Bitmap backdrop() { return inBands(kBackdropWidth, kBackdropHeight, drawBackdrop); }

}  // namespace

void addMenuArt(std::vector<SpriteDef>& out) {
    out.push_back({"menu_backdrop", "title screen picture: a dead town at night", [] { return backdrop(); }});
    for (int n = 0; n <= 5; ++n)
        out.push_back({"ui_stars_" + std::to_string(n), "star rating of " + std::to_string(n) + " of 5",
                       [n] { return starRow(n); }});
}

}  // namespace content::detail

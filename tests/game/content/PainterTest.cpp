// The painter's short cuts (blocks ruled out in groups, outline weights from a table, bands
// on threads) draw the very pixels the direct way draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/content/ContentTable.h"
#include "game/content/Painter.h"

using namespace content;

namespace {

// Checks Painter's fill, outline and banded drawing against slower references written here, by
// hashing whole pictures. directFill and directOutline work from the plain formulas, and shapes()
// supplies the cases for both tests. The match is exact, so a float expression rounded differently
// on one side can fail a test through a single byte.
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A fill that tests every 8 x 8 block and nothing more.
void directFill(Painter& p, const Sdf& sdf, Ink c) {
    for (int by = 0; by < p.height(); by += 8)
        for (int bx = 0; bx < p.width(); bx += 8) {
            // Pixel centres lie at most 4.95 from the block's centre, so a skipped block has no
            // covered pixel even if the distance function changes by up to about 2.7 per pixel.
            if (sdf(bx + 4.0f, by + 4.0f) > 14.0f) continue;
            for (int y = by; y < std::min(by + 8, p.height()); ++y)
                for (int x = bx; x < std::min(bx + 8, p.width()); ++x) {
                    // Measured at the pixel's centre: on the edge coverage is 0.5, half a pixel
                    // inside it is 1, half a pixel outside it is 0.
                    const float cov = clamp01(0.5f - sdf(x + 0.5f, y + 0.5f));
                    if (cov > 0) p.blendPixel(x, y, c, cov);
                }
        }
}

// An outline that weighs every neighbour with std::hypot.
void directOutline(Painter& p, Ink c, float width) {
    engine::Bitmap& img = p.image();
    // Reaches past the last neighbour that can count: width 2.2 gives r = 4, while the falloff
    // ends at 2.7.
    const int w = img.width, h = img.height, r = static_cast<int>(std::ceil(width)) + 1;
    std::vector<float> a(static_cast<size_t>(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const float falloff = clamp01(width + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
                    // The strongest neighbour wins; they are not summed. At width 2.2 a solid
                    // pixel two to the side gives 2.7 - 2 = 0.7.
                    best = std::max(best, img.at(sx, sy)[3] / 255.0f * falloff);
                }
            a[static_cast<size_t>(y) * w + x] = best;
        }
    engine::Bitmap top = img;
    // The outline is laid down first and the picture drawn over it, so it shows only where the
    // picture is not solid.
    Painter base(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) base.blendPixel(x, y, c, a[static_cast<size_t>(y) * w + x]);
    base.draw(top, 0, 0);
    img = base.take();
}

struct Shape {
    const char* what;
    Sdf sdf;
};

std::vector<Shape> shapes() {
    using namespace shape;
    return {{"circle on a group corner", circle(64, 32, 20)},
            {"thin long ellipse, turned", ellipse(150, 90, 120, 3, 33)},
            {"blob", blob(200, 140, 40, 0.4f, 9)},
            {"star", star(90, 150, 50, 20, 5)},
            {"arc", arc(160, 60, 45, 4, 200, 40)},
            {"capsule across the picture", capsule(-20, 170, 300, 10, 6)},
            {"shrunk box", grow(box(240, 160, 60, 30, 8, 15), -5)},
            {"ring cut by a box", subtract(ring(100, 100, 70, 6), box(100, 60, 80, 20))}};
}

TEST(Painter, FillsAndOutlinesDrawThePixelsTheDirectWayDraws) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.what);
        // The second ink is part clear, so a pixel blended twice by mistake would change its
        // bytes.
        for (Ink ink : {hex(0xC83C28), Ink{0.2f, 0.9f, 0.4f, 0.55f}}) {
            Painter fast(300, 190), direct(300, 190);
            fast.fill(shape::circle(150, 95, 30), hex(0x336699));  // something under it
            directFill(direct, shape::circle(150, 95, 30), hex(0x336699));
            fast.fill(s.sdf, ink);
            directFill(direct, s.sdf, ink);
            // The outlines start from these pictures, so comparing them is pointless once the
            // fills differ.
            ASSERT_EQ(hashImage(fast.image()), hashImage(direct.image()));
            for (float width : {1.0f, 2.2f, 2.5f, 3.7f}) {
                Painter a(fast.image()), b(direct.image());
                a.outline(hex(0x101018), width);
                directOutline(b, hex(0x101018), width);
                EXPECT_EQ(hashImage(a.image()), hashImage(b.image())) << "outline " << width;
            }
        }
    }
}

TEST(Painter, APictureDrawnInBandsIsThePictureDrawnWhole) {
    // 150 rows: the last band is short, and shapes cross every band's edge.
    auto draw = [](Painter& c) {
        // y must be the row in the whole picture. A band counting from its own top would start the
        // gradient again.
        c.fill(shape::box(150, 75, 149, 74, 4), [](float, float y) { return mix(hex(0x0E1424), hex(0x6A3A2A), y / 150); });
        for (const Shape& s : shapes()) c.fill(s.sdf, Ink{0.9f, 0.8f, 0.3f, 0.7f});
        c.paintOver(shape::circle(120, 64, 50), Ink{0.1f, 0.2f, 0.9f, 0.5f});
        c.fill(shape::box(150, 75, 150, 75), [](float x, float) { return Ink{0, 0, 0, x / 600}; });
    };
    Painter whole(300, 150);
    draw(whole);
    const uint64_t expected = hashImage(whole.image());
    // Zero bands must still give the full picture, and 40 leaves fewer than four rows to each.
    for (int bands : {0, 1, 2, 3, 5, 40}) EXPECT_EQ(hashImage(inBands(300, 150, draw, bands)), expected) << bands << " bands";
}

}  // namespace

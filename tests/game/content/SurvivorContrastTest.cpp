// The survivor stands out without his colour: the ring on the ground round him, drawn over
// each floor of the tileset, has a band whose luminance differs enough from that floor's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/content/ContentTable.h"

using namespace content;

namespace {

// Relative luminance of an sRGB colour, 0 to 1.
double luminance(double r, double g, double b) {
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// Contrast ratio of two luminances: 1 (none) to 21 (black on white).
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb meanOf(const engine::Bitmap& tile) {
    Rgb m;
    const double n = static_cast<double>(tile.width) * tile.height;
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x) {
            const uint8_t* p = tile.at(x, y);
            m.r += p[0] / 255.0 / n, m.g += p[1] / 255.0 / n, m.b += p[2] / 255.0 / n;
        }
    return m;
}

// The sprite's pixel at (x, y) laid over `floor`, as the renderer blends it.
double luminanceOver(const engine::Bitmap& sprite, int x, int y, Rgb floor) {
    const uint8_t* p = sprite.at(x, y);
    const double a = p[3] / 255.0;
    return luminance(p[0] / 255.0 * a + floor.r * (1 - a), p[1] / 255.0 * a + floor.g * (1 - a),
                     p[2] / 255.0 * a + floor.b * (1 - a));
}

TEST(SurvivorContrast, HisGroundRingStandsOutFromEveryFloorWithAnyGun) {
    // WCAG's least contrast for the parts of an interface a person must make out.
    constexpr double kLeast = 3.0;
    const GroundRing& g = kSurvivorRing;
    int floors = 0;
    for (const char* look : {"survivor_pistol", "survivor_shotgun", "survivor_rifle", "survivor_pistol_walk_1"}) {
        const engine::Bitmap sprite = makeSprite(look);
        for (const TileDef& tile : tileTable()) {
            if (tile.solid) continue;
            ++floors;
            const Rgb floor = meanOf(makeSprite(tile.name));
            const double under = luminance(floor.r, floor.g, floor.b);
            // Behind him, where nothing he carries covers the ring: the pale band's middle and
            // the dark band outside it, each at a few angles.
            for (float deg = 120; deg <= 240; deg += 30) {
                const float c = std::cos(deg * 3.14159265f / 180), s = std::sin(deg * 3.14159265f / 180);
                auto at = [&](float r, double& out) {
                    out = luminanceOver(sprite, static_cast<int>(g.cx + c * r), static_cast<int>(g.cy + s * r), floor);
                };
                double pale = 0, dark = 0;
                at(g.radius, pale);
                at(g.radius + (g.pale + g.dark) * 0.5f, dark);
                EXPECT_GT(pale, 0.7) << look << " at " << deg << " degrees: the pale band is pale";
                EXPECT_LT(dark, 0.05) << look << " at " << deg << " degrees: the dark band is dark";
                EXPECT_GE(std::max(contrast(pale, under), contrast(dark, under)), kLeast)
                    << look << " on " << tile.name << " at " << deg << " degrees";
            }
        }
    }
    EXPECT_GT(floors, 4) << "the tileset has floors of several kinds";
}

}  // namespace

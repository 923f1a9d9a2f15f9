// Floor and wall tiles. Floors are flat, dark-to-mid and low in contrast; every wall is a
// raised block with a light top edge, a dark bottom edge and a hard border, so what blocks
// reads at once.
#include <cmath>

#include "game/content/Painter.h"
#include "game/content/Generators.h"

namespace content::detail {

namespace {

using namespace shape;
// The shapes below use plain numbers laid out for a 64-pixel tile, so another tile size would need
// them redone.
constexpr int T = kTileSize;

Sdf whole() { return box(T / 2.0f, T / 2.0f, T / 2.0f + 1, T / 2.0f + 1); }

// Grain that tiles seamlessly: the noise lattice wraps at the tile's edge.
float grain(float x, float y, float cell, uint32_t seed) {
    // cell must divide the tile evenly for the grain to wrap: 8 gives a lattice of 8. It must not
    // exceed the tile size, or n is 0 and the modulo below has no meaning.
    const int n = static_cast<int>(T / cell);
    const float fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    // The double modulo brings negative indices back into range too: with n = 8, 8 becomes 0 and
    // -1 becomes 7.
    auto h = [&](int a, int b) { return hashNoise(((a % n) + n) % n, ((b % n) + n) % n, seed); };
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * sx;
    const float bottom = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

Paint textured(Ink base, float amount, float cell, uint32_t seed) {
    return [=](float x, float y) {
        // A coarse layer and one four times finer, so cell / 4 must divide the tile as well. A sum
        // of 0.5 gives a shade factor of 1, leaving the base colour as the midpoint.
        const float v = 0.6f * grain(x, y, cell, seed) + 0.4f * grain(x, y, cell / 4, seed + 1);
        return shade(base, 1 - amount / 2 + amount * v);
    };
}

engine::Bitmap floorTile(const std::string& kind) {
    Painter c(T, T);
    if (kind == "asphalt" || kind == "asphalt_line" || kind == "asphalt_cracked" || kind == "manhole") {
        // The four asphalt kinds share seed 31, so their grain lines up where they meet.
        c.fill(whole(), textured(hex(0x3C3F44), 0.22f, 8, 31));
        if (kind == "asphalt_line") {
            c.fill(box(32, 32, 14, 2.5f), hex(0xC9A93A, 0.85f));
        } else if (kind == "asphalt_cracked") {
            const Ink crack = hex(0x24262A);
            c.fill(capsule(6, 10, 22, 26, 0.9f), crack);
            c.fill(capsule(22, 26, 20, 44, 0.8f), crack);
            c.fill(capsule(22, 26, 40, 30, 0.7f), crack);
            c.fill(capsule(40, 30, 56, 52, 0.7f), crack);
        } else if (kind == "manhole") {
            c.fill(circle(32, 32, 17), hex(0x2E3034));
            c.fill(ring(32, 32, 17, 1.5f), hex(0x4D5056));
            for (int k = -2; k <= 2; ++k) c.fill(box(32, 32 + k * 6, 12, 1), hex(0x45484E));
        }
    } else if (kind == "concrete") {
        c.fill(whole(), textured(hex(0x67676A), 0.16f, 16, 32));
        c.fill(subtract(whole(), box(32, 32, 31, 31)), hex(0x4E4E51));
        c.fill(blob(40, 22, 7, 0.3f, 2), hex(0x575759, 0.5f));
    } else if (kind == "grass") {
        c.fill(whole(), textured(hex(0x3B6631), 0.3f, 8, 33));
        Rng r(34);
        for (int i = 0; i < 40; ++i) {
            const float x = r.range(2, 62), y = r.range(2, 62);
            c.fill(capsule(x, y, x + r.range(-2, 2), y - r.range(2, 4), 0.6f), hex(0x5A8A45, 0.8f));
        }
    } else if (kind == "dirt") {
        c.fill(whole(), textured(hex(0x6A5036), 0.25f, 8, 35));
        Rng r(36);
        for (int i = 0; i < 12; ++i) c.fill(ellipse(r.range(4, 60), r.range(4, 60), r.range(1, 2.5f), r.range(1, 2)), hex(0x8A7458));
    } else if (kind == "sidewalk") {
        c.fill(whole(), hex(0x5A5752));
        for (int row = 0; row < 4; ++row)
            for (int col = -1; col < 3; ++col) {
                // Odd rows shift by half a slab: column -1 centres at x = 0 and column 1 at x =
                // 64, so the slab cut by one edge goes on at the other. The seed depends on the
                // row alone, so both halves share their grain.
                const float x = col * 32 + (row % 2) * 16 + 16, y = row * 16 + 8;
                c.fill(box(x, y, 15, 7, 1.5f), textured(hex(0x7A756C), 0.14f, 8, 37 + row));
            }
    }
    return c.take();
}

// The common raised-block look of every wall.
void raise(Painter& c) {
    // The rim is see-through black or white, so the wall's face must be painted first. The
    // diagonal test splits two corners: (2, 30) is lit, but (2, 62) sums to 64 and is dark.
    c.fill(subtract(whole(), box(32, 32, 29, 29)), [](float x, float y) {
        // light from the top left: top and left rims bright, bottom and right ones dark
        const bool lit = x + y < 64 && (x < 4 || y < 4);
        return lit ? Ink{1, 1, 1, 0.28f} : Ink{0, 0, 0, 0.4f};
    });
    c.fill(subtract(whole(), box(32, 32, 30.8f, 30.8f)), hex(0x0E0E12));
}

engine::Bitmap wallTile(const std::string& kind) {
    Painter c(T, T);
    if (kind == "brick") {
        c.fill(whole(), hex(0x4A3A33));
        for (int row = 0; row < 6; ++row)
            for (int col = -1; col < 4; ++col) {
                // The seed steps by 7 per row, more than the five columns, so no two bricks share
                // one. Odd rows shift by half a brick.
                const float x = col * 20 + (row % 2) * 10 + 10, y = row * 10.7f + 5.35f;
                c.fill(box(x, y, 9, 4.4f, 1), textured(hex(0x9A4A33), 0.25f, 8, 50 + row * 7 + col));
            }
    } else if (kind == "concrete") {
        c.fill(whole(), textured(hex(0x9A9A95), 0.12f, 16, 51));
        // diagonal hatching: a blocking block even in greyscale
        c.fill(whole(), [](float x, float y) {
            const float d = std::fmod(x + y, 12.0f);
            return Ink{0, 0, 0, d < 2.0f ? 0.22f : 0.0f};
        });
    } else if (kind == "metal") {
        c.fill(whole(), [](float x, float) {
            const float v = 0.5f + 0.5f * std::sin(x / 64 * 2 * kPi * 8);
            return shade(hex(0x3E6A8A), 0.8f + 0.35f * v);
        });
        for (float x : {8.0f, 56.0f})
            for (float y : {8.0f, 56.0f}) c.fill(circle(x, y, 2), hex(0xC8D4DE));
    } else if (kind == "hedge") {
        c.fill(whole(), hex(0x1F3A1C));
        Rng r(52);
        for (int i = 0; i < 14; ++i) {
            const float x = r.range(6, 58), y = r.range(6, 58), rad = r.range(8, 13);
            c.fill(blob(x, y, rad, 0.25f, 60 + i), [=](float px, float py) {
                // Brightest 3 pixels up and left of the blob's centre, in line with the light in
                // raise, falling from 1.25 to 0.75 at 1.6 radii.
                return shade(hex(0x2F6A2A), 0.75f + 0.5f * (1 - std::hypot(px - x + 3, py - y + 3) / (rad * 1.6f)));
            });
        }
    } else if (kind == "barrier") {
        c.fill(whole(), [](float x, float y) {
            // fmod keeps the sign of its input, so 128 is added to keep the sum positive; a
            // negative result would pass as below 11 and merge the stripes into one.
            const bool stripe = std::fmod(x - y + 128, 22.0f) < 11.0f;
            return stripe ? hex(0xE8E4DA) : hex(0xC0392B);
        });
    } else if (kind == "wood") {
        for (int k = 0; k < 4; ++k)
            c.fill(box(8 + k * 16, 32, 7.5f, 33), textured(hex(0x8A5A2C), 0.3f, 4, 70 + k));
        c.fill(box(32, 14, 32, 3), hex(0x5C3B1C));
        c.fill(box(32, 50, 32, 3), hex(0x5C3B1C));
    } else if (kind == "stone") {
        c.fill(whole(), hex(0x4A4946));
        Rng r(80);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const float w = 9 + r.range(-1.0f, 0.8f), h = 9 + r.range(-1.0f, 0.8f);
                c.fill(box(11 + col * 21 + r.range(-1, 1), 11 + row * 21 + r.range(-1, 1), w, h, 4),
                       textured(hex(0x85827C), 0.25f, 8, 81 + row * 3 + col));
            }
    }
    // Must come last, or the face would cover the rim. An unknown kind gets the rim alone.
    raise(c);
    return c.take();
}

engine::Bitmap darkWall() {
    Painter c(T, T);
    // Noise varies only the colour; opacity stays at 0.97. Without raise there is no border, so
    // neighbouring tiles merge into one dark area.
    c.fill(whole(), [](float x, float y) {
        const float v = grain(x, y, 16, 90);
        return Ink{0.02f + 0.04f * v, 0.02f + 0.03f * v, 0.05f + 0.06f * v, 0.97f};
    });
    return c.take();
}

}  // namespace

// Each tile goes into both lists under the same name, once with its picture and once with its
// solid flag. The pictures are stored as callbacks, not drawn here.
void addTiles(std::vector<SpriteDef>& sprites, std::vector<TileDef>& tiles) {
    auto add = [&](const std::string& name, bool solid, std::string use, std::function<engine::Bitmap()> make) {
        sprites.push_back({name, std::move(use), std::move(make)});
        tiles.push_back({name, solid});
    };
    // The callback owns a copy of the kind, since it outlives the loop. A new name here needs a
    // matching branch in floorTile, or nothing is painted.
    for (const char* f : {"asphalt", "asphalt_line", "asphalt_cracked", "manhole", "concrete", "grass", "dirt", "sidewalk"})
        add(std::string("tile_floor_") + f, false, "floor tile (walkable)", [f = std::string(f)] { return floorTile(f); });
    for (const char* w : {"brick", "concrete", "metal", "hedge", "barrier", "wood", "stone"})
        add(std::string("tile_wall_") + w, true, "wall tile (blocks)", [w = std::string(w)] { return wallTile(w); });
    add("dark_wall", true, "the dark wall the flashlight removes", [] { return darkWall(); });
}

}  // namespace content::detail

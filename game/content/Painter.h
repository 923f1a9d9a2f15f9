#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Bitmap.h"

namespace content {

inline constexpr float kPi = 3.14159265358979f;
// Degrees to radians, in the order of operations every picture was drawn with.
inline float radians(float degrees) { return degrees * kPi / 180; }

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Ink {
    float r = 0, g = 0, b = 0, a = 1;
};
// 0xRRGGBB.
Ink hex(uint32_t rgb, float alpha = 1.0f);
Ink mix(Ink a, Ink b, float t);
Ink shade(Ink c, float factor);  // factor < 1 darkens, > 1 lightens toward white
Ink withAlpha(Ink c, float a);

// A shape as a signed distance in pixels: negative inside, positive outside. Pixel centres
// sit at (x + 0.5, y + 0.5); the edge is anti-aliased over one pixel.
using Sdf = std::function<float(float x, float y)>;
// A colour per point, for gradients and textures.
using Paint = std::function<Ink(float x, float y)>;

// From `inner` at (cx, cy) to `outer` at distance r and beyond.
Paint radial(float cx, float cy, float r, Ink inner, Ink outer);

namespace shape {
Sdf circle(float cx, float cy, float r);
Sdf ellipse(float cx, float cy, float rx, float ry, float angleDeg = 0);
// A rectangle centred at (cx, cy), half sizes hw and hh, corner radius, turned by angle.
Sdf box(float cx, float cy, float hw, float hh, float radius = 0, float angleDeg = 0);
// A stroke from (x0, y0) to (x1, y1) with round ends, `r` half its width.
Sdf capsule(float x0, float y0, float x1, float y1, float r);
Sdf polygon(std::vector<float> xy);  // x0, y0, x1, y1, ... in order around the shape
Sdf ring(float cx, float cy, float r, float halfWidth);
// A star with `points` tips between radii `inner` and `outer`, the first tip straight up.
Sdf star(float cx, float cy, float outer, float inner, int points);
// Part of a ring, from angle a0 to a1 in degrees, clockwise on screen (y points down).
Sdf arc(float cx, float cy, float r, float halfWidth, float a0, float a1);
// A circle whose edge wobbles by `amount` of its radius: splats, fireballs, bushes.
Sdf blob(float cx, float cy, float r, float amount, uint32_t seed);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf minus);
Sdf intersect(Sdf a, Sdf b);
Sdf grow(Sdf a, float by);  // rounds and widens (or, negative, shrinks) a shape
}  // namespace shape

// Deterministic noise: the same arguments give the same value on every run.
float hashNoise(int x, int y, uint32_t seed);            // 0..1, per lattice point
float valueNoise(float x, float y, float scale, uint32_t seed);  // smooth, 0..1

// A small seeded generator for content (never the clock).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next();
    float uniform();                      // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

// Drawing into an RGBA image with "over" compositing.
class Painter {
public:
    Painter(int width, int height);
    explicit Painter(engine::Bitmap image) : image_(std::move(image)), rowEnd_(image_.height) {}
    // Draws only rows [rowBegin, rowEnd) of the picture; the rest stays clear. Every pixel
    // of a fill depends on that pixel alone, so a picture made of fills can be drawn in
    // bands, one on each thread, and put together (see inBands). outline and shadow read
    // the neighbours and need the whole picture.
    Painter(int width, int height, int rowBegin, int rowEnd);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    engine::Bitmap& image() { return image_; }
    engine::Bitmap take() { return std::move(image_); }

    void fill(const Sdf& sdf, Ink c);
    void fill(const Sdf& sdf, const Paint& paint);
    // Colours only where the picture is already opaque (markings on a body), keeping its alpha.
    void paintOver(const Sdf& sdf, Ink c);
    // Puts `src` over this picture with its top-left at (x, y), faded by `opacity`.
    void draw(const engine::Bitmap& src, int x, int y, float opacity = 1.0f);
    void blendPixel(int x, int y, Ink c, float coverage);

    // A dark line of `width` pixels around everything drawn so far, placed under it.
    void outline(Ink c, float width);
    // A soft shadow of everything drawn so far, offset and blurred, placed under it.
    void shadow(float dx, float dy, float blur, float opacity);

private:
    bool wholePicture() const { return rowBegin_ == 0 && rowEnd_ == image_.height; }
    template <class PaintFn>
    void fillWith(const Sdf& sdf, const PaintFn& paint);

    engine::Bitmap image_;
    int rowBegin_ = 0, rowEnd_ = 0;
};

// A large picture made only of fills, drawn by `draw` in `bands` bands of rows (0: one a
// processor, at most four) on as many threads at once and put together: the same pixels as
// drawing it whole, in less time.
engine::Bitmap inBands(int width, int height, const std::function<void(Painter&)>& draw, int bands = 0);

}  // namespace content

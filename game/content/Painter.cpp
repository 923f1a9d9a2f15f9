#include "game/content/Painter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>

namespace content {

namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float smooth(float t) { return t * t * (3 - 2 * t); }

// The length of (x, y) as glibc's hypotf works it out (squares summed in double, one square
// root), to the last bit, without a call for every pixel.
inline float length(float x, float y) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

// std::lround for a channel value (0 to 255), without the call: the fraction x - trunc(x)
// is exact in float, so the halfway test is too.
inline uint8_t roundChannel(float x) {
    const int i = static_cast<int>(x);
    return static_cast<uint8_t>(i + (x - static_cast<float>(i) >= 0.5f ? 1 : 0));
}

// Channel bytes as the 0-to-1 values they stand for (the same division, done once).
constexpr std::array<float, 256> kUnit = [] {
    std::array<float, 256> v{};
    for (int i = 0; i < 256; ++i) v[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
    return v;
}();
}  // namespace

Ink hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
Ink mix(Ink a, Ink b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Ink shade(Ink c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    return mix(c, Ink{1, 1, 1, c.a}, clamp01(f - 1));
}
Ink withAlpha(Ink c, float a) { return {c.r, c.g, c.b, a}; }

Paint radial(float cx, float cy, float r, Ink inner, Ink outer) {
    return [=](float x, float y) { return mix(inner, outer, std::min(1.0f, length(x - cx, y - cy) / r)); };
}

namespace shape {

Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return length(x - cx, y - cy) - r; };
}

Sdf ellipse(float cx, float cy, float rx, float ry, float angleDeg) {
    const float c = std::cos(radians(angleDeg)), s = std::sin(radians(angleDeg));
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float u = dx * c + dy * s, v = -dx * s + dy * c;
        // Distance scaled by the gradient: close to true distance near the edge.
        const float k = length(u / rx, v / ry);
        if (k < 1e-6f) return -std::min(rx, ry);
        const float g = length(u / (rx * rx), v / (ry * ry));
        return (k - 1) * k / std::max(g, 1e-6f);
    };
}

Sdf box(float cx, float cy, float hw, float hh, float radius, float angleDeg) {
    const float c = std::cos(radians(angleDeg)), s = std::sin(radians(angleDeg));
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float u = std::fabs(dx * c + dy * s) - (hw - radius);
        const float v = std::fabs(-dx * s + dy * c) - (hh - radius);
        const float outside = length(std::max(u, 0.0f), std::max(v, 0.0f));
        return outside + std::min(std::max(u, v), 0.0f) - radius;
    };
}

Sdf capsule(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        const float px = x - x0, py = y - y0, bx = x1 - x0, by = y1 - y0;
        const float len2 = bx * bx + by * by;
        const float h = len2 > 0 ? clamp01((px * bx + py * by) / len2) : 0.0f;
        return length(px - bx * h, py - by * h) - r;
    };
}

Sdf polygon(std::vector<float> xy) {
    return [xy = std::move(xy)](float x, float y) {
        const size_t n = xy.size() / 2;
        // The nearest edge by its squared length, and one square root for it: both roundings
        // of length() only ever keep order, so this is the least of the lengths, exactly.
        double d2 = 1e18;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
            const float len2 = ex * ex + ey * ey;
            const float h = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0.0f;
            const float qx = wx - ex * h, qy = wy - ey * h;
            d2 = std::min(d2, static_cast<double>(qx) * qx + static_cast<double>(qy) * qy);
            if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
        }
        const float d = std::min(1e9f, static_cast<float>(std::sqrt(d2)));
        return inside ? -d : d;
    };
}

Sdf ring(float cx, float cy, float r, float halfWidth) {
    return [=](float x, float y) { return std::fabs(length(x - cx, y - cy) - r) - halfWidth; };
}

Sdf star(float cx, float cy, float outer, float inner, int points) {
    std::vector<float> xy;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + i * kPi / points;
        const float r = (i % 2 == 0) ? outer : inner;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return polygon(std::move(xy));
}

Sdf arc(float cx, float cy, float r, float halfWidth, float a0, float a1) {
    const float span = std::fmod(std::fmod(a1 - a0, 360.0f) + 360.0f, 360.0f);
    const float mid = radians(a0 + span / 2), half = radians(span / 2);
    const float ex0 = cx + r * std::cos(radians(a0)), ey0 = cy + r * std::sin(radians(a0));
    const float ex1 = cx + r * std::cos(radians(a0 + span)), ey1 = cy + r * std::sin(radians(a0 + span));
    return [=](float x, float y) {
        float a = std::atan2(y - cy, x - cx) - mid;
        a = std::remainder(a, 2 * kPi);
        if (std::fabs(a) <= half) return std::fabs(length(x - cx, y - cy) - r) - halfWidth;
        return std::min(length(x - ex0, y - ey0), length(x - ex1, y - ey1)) - halfWidth;
    };
}

Sdf blob(float cx, float cy, float r, float amount, uint32_t seed) {
    float phase[6], amp[6];
    Rng rng(seed);
    for (int k = 0; k < 6; ++k) {
        phase[k] = rng.range(0, 2 * kPi);
        amp[k] = rng.range(0.4f, 1.0f) / (1 + k * 0.5f);
    }
    return [=](float x, float y) {
        const float a = std::atan2(y - cy, x - cx);
        float w = 0, norm = 0;
        for (int k = 0; k < 6; ++k) {
            w += amp[k] * std::sin((k + 2) * a + phase[k]);
            norm += amp[k];
        }
        return length(x - cx, y - cy) - r * (1 + amount * w / norm);
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf subtract(Sdf a, Sdf m) {
    return [a = std::move(a), m = std::move(m)](float x, float y) { return std::max(a(x, y), -m(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf grow(Sdf a, float by) {
    return [a = std::move(a), by](float x, float y) { return a(x, y) - by; };
}

}  // namespace shape

float hashNoise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.0f;
}

float valueNoise(float x, float y, float scale, uint32_t seed) {
    const float fx = x / scale, fy = y / scale;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = smooth(fx - ix), ty = smooth(fy - iy);
    const float a = hashNoise(ix, iy, seed), b = hashNoise(ix + 1, iy, seed);
    const float c = hashNoise(ix, iy + 1, seed), d = hashNoise(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

uint64_t Rng::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
float Rng::uniform() { return static_cast<float>(next() >> 40) / 16777216.0f; }

Painter::Painter(int width, int height) : image_(width, height), rowEnd_(height) {}

Painter::Painter(int width, int height, int rowBegin, int rowEnd)
    : image_(width, height), rowBegin_(std::clamp(rowBegin, 0, height)), rowEnd_(std::clamp(rowEnd, rowBegin_, height)) {}

void Painter::blendPixel(int x, int y, Ink c, float coverage) {
    if (x < 0 || y < rowBegin_ || x >= image_.width || y >= rowEnd_) return;
    const float sa = clamp01(c.a * coverage);
    if (sa <= 0) return;
    uint8_t* p = image_.at(x, y);
    if (sa == 1.0f) {
        // Opaque over anything: the general sum below comes to the colour itself, exactly.
        p[0] = roundChannel(clamp01(c.r) * 255);
        p[1] = roundChannel(clamp01(c.g) * 255);
        p[2] = roundChannel(clamp01(c.b) * 255);
        p[3] = 255;
        return;
    }
    const float da = kUnit[p[3]];
    const float oa = sa + da * (1 - sa);
    auto ch = [&](int i, float sc) {
        const float dc = kUnit[p[i]];
        const float oc = (sc * sa + dc * da * (1 - sa)) / oa;
        p[i] = roundChannel(clamp01(oc) * 255);
    };
    ch(0, c.r);
    ch(1, c.g);
    ch(2, c.b);
    p[3] = roundChannel(clamp01(oa) * 255);
}

void Painter::fill(const Sdf& sdf, Ink c) {
    fillWith(sdf, [c](float, float) { return c; });
}

void Painter::fill(const Sdf& sdf, const Paint& paint) { fillWith(sdf, paint); }

template <class PaintFn>
void Painter::fillWith(const Sdf& sdf, const PaintFn& paint) {
    // Shapes are distance bounds, so one test at the centre of a block rules the whole block
    // out when the shape is far from it (with a wide margin for the shapes whose distance is
    // only approximate, like ellipses and blobs).
    constexpr int kBlock = 8;
    constexpr float kSkip = kBlock * 1.5f + 2.0f;
    // Blocks of 4 x 4 blocks are ruled out first, by the same reasoning: no centre of a block
    // inside is more than 17 pixels from theirs, and the margin allows the approximate
    // distances to be off by half. Only blocks every inner test would rule out go, so the
    // pixels drawn are the same; the shapes that cover a few blocks of a large picture no
    // longer pay for a test at every block of it.
    constexpr int kGroup = 4 * kBlock;
    constexpr float kGroupSkip = kSkip + 2.0f * 17.0f;
    for (int gy = rowBegin_ / kGroup * kGroup; gy < rowEnd_; gy += kGroup)
        for (int gx = 0; gx < image_.width; gx += kGroup) {
            if (sdf(gx + kGroup / 2.0f, gy + kGroup / 2.0f) > kGroupSkip) continue;
            const int gey = std::min(gy + kGroup, image_.height), gex = std::min(gx + kGroup, image_.width);
            for (int by = gy; by < gey; by += kBlock) {
                if (by + kBlock <= rowBegin_ || by >= rowEnd_) continue;
                for (int bx = gx; bx < gex; bx += kBlock) {
                    if (sdf(bx + kBlock / 2.0f, by + kBlock / 2.0f) > kSkip) continue;
                    // (Inside, the approximate distances are no bound: a long thin ellipse
                    // reads as deep far from its edge. Every pixel is tested.)
                    const int ey = std::min({by + kBlock, image_.height, rowEnd_}), ex = std::min(bx + kBlock, image_.width);
                    for (int y = std::max(by, rowBegin_); y < ey; ++y)
                        for (int x = bx; x < ex; ++x) {
                            const float px = x + 0.5f, py = y + 0.5f;
                            const float cov = clamp01(0.5f - sdf(px, py));
                            if (cov > 0) blendPixel(x, y, paint(px, py), cov);
                        }
                }
            }
        }
}

void Painter::paintOver(const Sdf& sdf, Ink c) {
    for (int y = rowBegin_; y < rowEnd_; ++y)
        for (int x = 0; x < image_.width; ++x) {
            uint8_t* p = image_.at(x, y);
            if (p[3] == 0) continue;
            const float cov = clamp01(0.5f - sdf(x + 0.5f, y + 0.5f)) * c.a;
            if (cov <= 0) continue;
            for (int i = 0; i < 3; ++i) {
                const float sc = i == 0 ? c.r : (i == 1 ? c.g : c.b);
                p[i] = static_cast<uint8_t>(std::lround((p[i] / 255.0f * (1 - cov) + sc * cov) * 255));
            }
        }
}

void Painter::draw(const engine::Bitmap& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const uint8_t* s = src.at(x, y);
            if (s[3] == 0) continue;
            blendPixel(ox + x, oy + y, Ink{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f}, opacity);
        }
}

namespace {
// Puts the picture over a layer of single-colour alpha `under`.
void composeOver(engine::Bitmap& img, const std::vector<float>& under, Ink c) {
    engine::Bitmap top = img;
    Painter base(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) base.blendPixel(x, y, c, under[static_cast<size_t>(y) * img.width + x]);
    base.draw(top, 0, 0);
    img = base.take();
}
}  // namespace

void Painter::outline(Ink c, float width) {
    assert(wholePicture());
    const int w = image_.width, h = image_.height, r = static_cast<int>(std::ceil(width)) + 1;
    // Each neighbour's weight depends only on its offset: worked out once, strongest first,
    // leaving out those too far to count. A neighbour can give at most its weight (alpha is
    // at most 1), so once the best so far reaches the next weight the rest cannot beat it.
    struct Tap {
        int dx, dy;
        float falloff;
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const float falloff = clamp01(width + 0.5f - length(static_cast<float>(dx), static_cast<float>(dy)));
            if (falloff > 0) taps.push_back({dx, dy, falloff});
        }
    std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.falloff > b.falloff; });
    std::vector<float> alpha(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = kUnit[image_.pixels[i * 4 + 3]];
    std::vector<float> a(static_cast<size_t>(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                if (best >= t.falloff) break;
                const int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                const float sa = alpha[static_cast<size_t>(sy) * w + sx];
                if (sa <= best) continue;
                best = std::max(best, sa * t.falloff);
            }
            a[static_cast<size_t>(y) * w + x] = best;
        }
    composeOver(image_, a, c);
}

void Painter::shadow(float dx, float dy, float blur, float opacity) {
    assert(wholePicture());
    const int w = image_.width, h = image_.height;
    std::vector<float> a(static_cast<size_t>(w) * h, 0.0f), t(a.size());
    // Where each column and row is taken from (the same rounding for every pixel of it).
    std::vector<int> fromX(static_cast<size_t>(w)), fromY(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x) fromX[static_cast<size_t>(x)] = static_cast<int>(std::lround(x - dx));
    for (int y = 0; y < h; ++y) fromY[static_cast<size_t>(y)] = static_cast<int>(std::lround(y - dy));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = fromX[static_cast<size_t>(x)], sy = fromY[static_cast<size_t>(y)];
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) a[static_cast<size_t>(y) * w + x] = kUnit[image_.at(sx, sy)[3]];
        }
    // Three box blurs approximate a gaussian. Each sum adds its taps in the same order as a
    // tap-by-tap loop would (nearest the edge, the edge pixel stands for those past it); the
    // rows are summed a whole row at a time.
    const int r = std::max(1, static_cast<int>(std::lround(blur / 2)));
    std::vector<float> sum(static_cast<size_t>(w));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            const float* row = &a[static_cast<size_t>(y) * w];
            float* out = &t[static_cast<size_t>(y) * w];
            for (int x = 0; x < w; ++x) {
                float s = 0;
                if (x - r >= 0 && x + r < w) {
                    for (int k = -r; k <= r; ++k) s += row[x + k];
                } else {
                    for (int k = -r; k <= r; ++k) s += row[std::clamp(x + k, 0, w - 1)];
                }
                out[x] = s / (2 * r + 1);
            }
        }
        for (int y = 0; y < h; ++y) {
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (int k = -r; k <= r; ++k) {
                const float* row = &t[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w];
                for (int x = 0; x < w; ++x) sum[static_cast<size_t>(x)] += row[x];
            }
            float* out = &a[static_cast<size_t>(y) * w];
            for (int x = 0; x < w; ++x) out[x] = sum[static_cast<size_t>(x)] / (2 * r + 1) * (pass == 2 ? opacity : 1.0f);
        }
    }
    composeOver(image_, a, Ink{0.02f, 0.02f, 0.04f, 1});
}

engine::Bitmap inBands(int width, int height, const std::function<void(Painter&)>& draw, int bands) {
    // Bands follow the fill's groups of 32 rows, so no band tests another's blocks; four
    // are as many as pay for their threads.
    const int groups = std::max(1, (height + 31) / 32);
    if (bands <= 0) {
        bands = 1;
#ifndef __EMSCRIPTEN__
        bands = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
#endif
    }
    bands = std::min(bands, groups);
    auto rowOf = [&](int band) { return std::min(height, groups * band / bands * 32); };
    auto drawBand = [&](int band) {
        Painter p(width, height, rowOf(band), rowOf(band + 1));
        draw(p);
        return p.take();
    };
    std::vector<std::future<engine::Bitmap>> others;
    for (int band = 1; band < bands; ++band) {
        try {
            others.push_back(std::async(std::launch::async, drawBand, band));
        } catch (const std::system_error&) {
            others.push_back(std::async(std::launch::deferred, drawBand, band));  // drawn here, after
        }
    }
    engine::Bitmap whole = drawBand(0);
    for (int band = 1; band < bands; ++band) {
        const engine::Bitmap part = others[static_cast<size_t>(band - 1)].get();
        const size_t from = static_cast<size_t>(rowOf(band)) * width * 4, to = static_cast<size_t>(rowOf(band + 1)) * width * 4;
        std::memcpy(whole.pixels.data() + from, part.pixels.data() + from, to - from);
    }
    return whole;
}

}  // namespace content

#include "game/player/CameraBounds.h"

#include <algorithm>

namespace {

float confineAxis(float wanted, float half, float lo, float hi) {
    if (hi - lo <= 2.0f * half) return (lo + hi) * 0.5f;
    return std::clamp(wanted, lo + half, hi - half);
}

}  // namespace

engine::Vec2 CameraBounds::confine(engine::Vec2 wanted, engine::Vec2 halfView, engine::Vec2 lo, engine::Vec2 hi) {
    if (!(lo.x < hi.x && lo.y < hi.y)) return wanted;
    return {confineAxis(wanted.x, halfView.x, lo.x, hi.x), confineAxis(wanted.y, halfView.y, lo.y, hi.y)};
}

engine::Vec2 CameraBounds::keepInView(engine::Vec2 centre, engine::Vec2 survivor, engine::Vec2 half) const {
    auto axis = [](float c, float p, float h, float low, float high) {
        low = std::min(low, h);
        high = std::min(high, h);
        // p must lie in [c - h + low, c + h - high].
        return std::clamp(c, p - h + high, std::max(p - h + high, p + h - low));
    };
    return {axis(centre.x, survivor.x, half.x, keepClearSide, keepClearSide),
            axis(centre.y, survivor.y, half.y, keepClearBottom, keepClearTop)};
}

engine::Vec2 CameraBounds::keepClearOf(engine::Vec2 centre, engine::Vec2 survivor, engine::Vec2 half,
                                       const std::vector<engine::ui::Rect>& avoid) const {
    const engine::Vec2 kept = keepInView(centre, survivor, half);
    if (avoid.empty()) return kept;
    // Where the survivor sits in the view, and the box that offset may take.
    const engine::Vec2 o = survivor - kept;
    const float side = std::min(keepClearSide, half.x), bottom = std::min(keepClearBottom, half.y),
                top = std::min(keepClearTop, half.y);
    const float loX = -half.x + side, hiX = half.x - side, loY = -half.y + bottom, hiY = half.y - top;
    // Each rectangle grown by the survivor's half side: his centre must stay out of it.
    const float h = survivorHalf;
    auto blocked = [&](float x, float y) {
        constexpr float e = 1e-4f;
        for (const auto& r : avoid)
            if (x > r.x - h + e && x < r.x + r.w + h - e && y > r.y - h + e && y < r.y + r.h + h - e) return true;
        return false;
    };
    if (!blocked(o.x, o.y)) return kept;
    // The nearest free offset has each coordinate either the survivor's own or on an edge of
    // a grown rectangle or of the box.
    std::vector<float>& xs = xs_;
    std::vector<float>& ys = ys_;
    xs.assign({o.x, loX, hiX});
    ys.assign({o.y, loY, hiY});
    for (const auto& r : avoid) {
        xs.push_back(r.x - h);
        xs.push_back(r.x + r.w + h);
        ys.push_back(r.y - h);
        ys.push_back(r.y + r.h + h);
    }
    bool found = false;
    engine::Vec2 best = o;
    float bestDistance = 0.0f;
    for (float x : xs) {
        if (x < loX - 1e-4f || x > hiX + 1e-4f) continue;
        for (float y : ys) {
            if (y < loY - 1e-4f || y > hiY + 1e-4f) continue;
            // Only a nearer place is worth the test against every rectangle.
            const float d = (engine::Vec2{x, y} - o).lengthSquared();
            if ((!found || d < bestDistance) && !blocked(x, y)) {
                found = true;
                best = {x, y};
                bestDistance = d;
            }
        }
    }
    return survivor - best;
}

void CameraBounds::onLateFrame() {
    engine::VirtualCamera* r = rig.get();
    engine::Camera* cam = camera.get();
    if (!r || !cam) return;
    engine::GameObject* target = r->follow.get();
    if (!target) return;
    // The screen's shape can change between frames (a window resized, a phone turned).
    const engine::Vec2 half{cam->orthographicSize * cam->aspect(), cam->orthographicSize};
    const engine::Vec2 p = target->position();
    worldRects_.clear();
    if (hudRects) {
        screenRects_.clear();
        engine::Vec2 screen;
        hudRects(screenRects_, screen);
        if (screen.x > 0.0f && screen.y > 0.0f)
            for (auto s : screenRects_) {
                // A panel that moves (the minimap under a readout that pops) is where it was
                // last frame: a few pixels of room keep its next step off the survivor.
                constexpr float kRoom = 3.0f;
                s = {s.x - kRoom, s.y - kRoom, s.w + 2.0f * kRoom, s.h + 2.0f * kRoom};
                // Output pixels (y down from the top-left) to world offsets from the view's centre.
                const float x0 = (s.x / screen.x - 0.5f) * 2.0f * half.x;
                const float x1 = ((s.x + s.w) / screen.x - 0.5f) * 2.0f * half.x;
                const float y0 = (0.5f - (s.y + s.h) / screen.y) * 2.0f * half.y;
                const float y1 = (0.5f - s.y / screen.y) * 2.0f * half.y;
                worldRects_.push_back({x0, y0, x1 - x0, y1 - y0});
            }
    }
    // The shake of this frame (the rig, on this object, has made it already) counts too, so a
    // shot does not shake the survivor under a panel.
    const engine::Vec2 shake = r->shakeOffset();
    r->followOffset = keepClearOf(confine(p, half, min, max) + shake, p, half, worldRects_) - shake - p;
}

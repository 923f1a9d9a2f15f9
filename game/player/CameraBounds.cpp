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

void CameraBounds::onLateFrame() {
    engine::VirtualCamera* r = rig.get();
    engine::Camera* cam = camera.get();
    if (!r || !cam) return;
    engine::GameObject* target = r->follow.get();
    if (!target) return;
    // The screen's shape can change between frames (a window resized, a phone turned).
    const engine::Vec2 half{cam->orthographicSize * cam->aspect(), cam->orthographicSize};
    const engine::Vec2 p = target->position();
    r->followOffset = keepInView(confine(p, half, min, max), p, half) - p;
}

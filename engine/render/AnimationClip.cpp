/*
 * Turns a clip time in seconds into a curve value or a sprite, and builds clips from plain sprite
 * lists. Both lookups binary-search, so keys and frames must already be in time order. Looping is
 * left to the caller.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {

float PropertyCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Of keys sharing a time the last becomes prev, so the value jumps there.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    if (span <= 0.0f) return next->value;
    // Keys (1 s, 10) and (3 s, 20) at 1.5 s give u = 0.25, hence 12.5.
    float u = (time - prev->time) / span;
    return prev->value + (next->value - prev->value) * u;
}

float AnimationClip::duration() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    if (!frames.empty()) end = std::max(end, frames.back().time);
    for (auto& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    return end;
}

const SpritePtr& AnimationClip::spriteAt(float time) const {
    // Static, so the returned reference outlives the call.
    static const SpritePtr none;
    if (frames.empty()) return none;
    auto next = std::upper_bound(frames.begin(), frames.end(), time,
                                 [](float t, const SpriteFrame& f) { return t < f.time; });
    if (next == frames.begin()) return frames.front().sprite;
    return (next - 1)->sprite;
}

AnimationClip AnimationClip::fromFrames(std::string name, const std::vector<SpritePtr>& sprites, float fps) {
    AnimationClip clip;
    clip.name = std::move(name);
    // Without a positive fps every frame lands at 0 and spriteAt(0) gives the last sprite.
    const float step = fps > 0.0f ? 1.0f / fps : 0.0f;
    for (size_t i = 0; i < sprites.size(); ++i) clip.frames.push_back({static_cast<float>(i) * step, sprites[i]});
    // The last frame shows for a full step too.
    clip.length = static_cast<float>(sprites.size()) * step;
    return clip;
}

AnimationClip& AnimationClip::addCurve(AnimatedProperty property, std::vector<Keyframe> keys, std::string child) {
    curves.push_back(PropertyCurve{property, std::move(child), std::move(keys)});
    return *this;
}

}  // namespace engine

#pragma once

#include "engine/render/AnimationClip.h"

namespace engine {

// Mixed into a component that takes animated properties itself (an interface image's colour,
// a canvas group's alpha, a rectangle's anchored position). An animator offers each curve to
// the components of its object that implement this first, then falls back to the sprite
// (colour) and the transform (scale, position, rotation).
class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;
    // Takes `value` for `property`; false when this component has no such property.
    virtual bool setAnimatedProperty(AnimatedProperty property, float value) = 0;
};

}  // namespace engine

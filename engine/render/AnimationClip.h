#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// A property an animation clip can drive. Colour channels and alpha go to the target's
// colour (a sprite's tint, an interface element's colour); scale, position and rotation to
// the object's local transform unless a component of the object takes them itself.
enum class AnimatedProperty {
    Alpha,
    ColorR,
    ColorG,
    ColorB,
    ScaleX,
    ScaleY,
    PositionX,
    PositionY,
    Rotation,  // degrees counter-clockwise
};

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    float value = 0.0f;
};

// One property over time: straight lines between keys, held flat before the first and after
// the last.
struct PropertyCurve {
    AnimatedProperty property = AnimatedProperty::Alpha;
    // Name of the descendant it drives (GameObject::findChild); empty: the animator's object.
    std::string child;
    std::vector<Keyframe> keys;  // by rising time

    float evaluate(float time) const;
};

// A sprite shown from `time` until the next frame's time.
struct SpriteFrame {
    float time = 0.0f;
    SpritePtr sprite;
};

// What one state of an animation state machine plays: sprite frames and property curves.
struct AnimationClip {
    std::string name;
    // Seconds; 0 means up to the last key or frame (a one-frame clip then lasts 0 s).
    float length = 0.0f;
    std::vector<SpriteFrame> frames;  // by rising time
    // Name of the descendant whose sprite shows the frames (GameObject::findChild). Empty:
    // the animator's object's own sprite, or, when it has none, the first in its children
    // (a character whose picture sits on a child object).
    std::string spriteChild;
    std::vector<PropertyCurve> curves;

    float duration() const;
    // The frame showing at `time` (nullptr when the clip has no frames).
    const SpritePtr& spriteAt(float time) const;

    // `sprites` shown one after another at `fps` frames a second.
    static AnimationClip fromFrames(std::string name, const std::vector<SpritePtr>& sprites, float fps);
    // Adds a curve; returns *this so clips can be written in one expression.
    AnimationClip& addCurve(AnimatedProperty property, std::vector<Keyframe> keys, std::string child = {});
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine

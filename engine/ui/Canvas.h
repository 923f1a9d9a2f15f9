#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/AnimationTarget.h"

namespace engine::ui {

// The root of an interface tree. Its rectangle is the whole screen; everything under it is
// laid out in canvas units against `referenceResolution` and scaled to the screen.
//
// Scale: s = 2^lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight) for a screen of W × H
// pixels. 0 follows the width, 1 the height; the default 0.5 blends them geometrically, so a
// 16:9 layout on a 4:3 or a 21:9 screen shrinks or grows evenly instead of following one side.
// A layout anchored to the screen's edges and corners keeps working at any aspect ratio.
//
// Canvases draw in `sortingOrder` (higher on top), ties by creation order; hit testing takes
// the top one first. A canvas nested in another is just part of its parent's tree.
class Canvas final : public Component {
public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Output pixels per canvas unit, for a screen of `screen` pixels.
    float scaleFactorFor(Vec2 screen) const;
    // Now, for the interface system's screen (1280 × 720 without one).
    float scaleFactor() const;
    Vec2 screenSize() const;

    void onEnable() override;
    void onDisable() override;
};

// Governs the subtree of its object: `alpha` multiplies the opacity of everything drawn in
// it (nested groups multiply), `interactable` off makes every button, slider and joystick in
// it ignore input, and `blocksRaycasts` off lets pointers pass through its graphics to what
// lies beneath.
class CanvasGroup final : public Component, public AnimationTarget {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Animation clips drive its alpha.
    bool setAnimatedProperty(AnimatedProperty property, float value) override;
};

// What the canvas groups above an object (and on it) allow.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// Walks from `object` up to the root, combining every enabled CanvasGroup.
GroupState groupStateOf(const GameObject& object);

}  // namespace engine::ui

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/AnimationTarget.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// Where an interface object sits inside its parent's rectangle.
//
// All values are in canvas units: pixels of the canvas's reference resolution (1280 × 720
// unless changed), which the canvas scales to the window. Fractions and offsets count from
// the parent's top-left corner, y downward, like the screen.
//
// The anchors are two points of the parent rectangle, as fractions of it (0, 0 top-left,
// 1, 1 bottom-right). With both anchors equal the object has a fixed size (`sizeDelta`) and
// sits at `anchoredPosition` from the anchor; with anchors apart it stretches with the parent,
// `sizeDelta` then being how much larger than the anchor span it is. `pivot` is the point of
// the object (as a fraction of its own size) that `anchoredPosition` places, and the point the
// object's scale (GameObject::localScale) grows from.
//
// An interface object without a RectTransform fills its parent. Animation clips move it by
// `anchoredPosition` (position x and y, canvas units, y down); their scale goes to the
// object's own scale, which the layout applies from the pivot.
class RectTransform final : public Component, public AnimationTarget {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};  // canvas units
    Vec2 anchoredPosition{};         // canvas units, from the anchors to the pivot

    // Fixed size: anchors and pivot at `anchor` of the parent (0.5, 0.5 its middle, 1, 1 its
    // bottom-right corner), the pivot `position` away from it.
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    // Fill the parent, keeping `inset` canvas units off each edge.
    void stretch(float inset = 0.0f);

    // Distances of the object's corners from the anchor corners (top-left, bottom-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // The object's rectangle in canvas units, inside `parent` (the parent's rectangle in
    // the same units), before any scale.
    Rect rectIn(const Rect& parent) const;

    // Where the object is on screen now, in output pixels (layout, canvas scale and the
    // objects' scales). Works without the interface system (then the screen is 1280 × 720).
    Rect screenRect() const;

    bool setAnimatedProperty(AnimatedProperty property, float value) override;
};

}  // namespace engine::ui

#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

// How canvas units map to output pixels at one place in the tree: p ↦ origin + p × scale.
struct LayoutFrame {
    Vec2 origin{};
    Vec2 scale{1.0f, 1.0f};
    Vec2 apply(Vec2 p) const { return {origin.x + p.x * scale.x, origin.y + p.y * scale.y}; }
    Rect apply(const Rect& r) const;
};

// One step down the tree: `object`'s rectangle in canvas units inside `parentLocal`, and the
// frame its own rectangle and its children map through (its scale grows from its pivot).
void layoutStep(const GameObject& object, const Rect& parentLocal, const LayoutFrame& parentFrame, Rect& local,
                LayoutFrame& frame);
// The same with the object's RectTransform already found (null: it has none).
void layoutStep(const GameObject& object, const RectTransform* rect, const Rect& parentLocal,
                const LayoutFrame& parentFrame, Rect& local, LayoutFrame& frame);

// The outermost object above (or at) `object` holding an enabled Canvas; null if none.
const GameObject* canvasRootOf(const GameObject& object);

// The root of a canvas tree on a screen of `screen` pixels: its rectangle and frame.
void canvasStep(const Canvas& canvas, Vec2 screen, Rect& local, LayoutFrame& frame);

}  // namespace engine::ui

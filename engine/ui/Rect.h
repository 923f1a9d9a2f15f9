#pragma once

#include "engine/core/Vec2.h"

namespace engine::ui {

// An axis-aligned rectangle: `x`, `y` its top-left corner, y growing downward (the screen's
// way, and the interface's).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Edges included on the top and left, excluded on the bottom and right, so two
    // rectangles that share an edge never both contain a point on it.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui

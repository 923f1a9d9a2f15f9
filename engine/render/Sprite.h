#pragma once

#include <memory>

#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle in texture pixels: origin at the top-left, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;  // 0 (with h 0) means the whole texture
    int h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// A region of a texture with the point it hangs from and its size in the world.
struct Sprite {
    TexturePtr texture;
    PixelRect region;               // the part of the texture shown; w = h = 0: all of it
    Vec2 pivot{0.5f, 0.5f};         // fraction of the region, from its top-left (y down)
    float pixelsPerUnit = 100.0f;   // texture pixels in one world unit

    // The region with "whole texture" spelled out.
    PixelRect rect() const {
        if ((region.w == 0 && region.h == 0) && texture) return {0, 0, texture->width(), texture->height()};
        return region;
    }
    // Size in world units.
    Vec2 worldSize() const {
        PixelRect r = rect();
        return {r.w / pixelsPerUnit, r.h / pixelsPerUnit};
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A whole texture as one sprite.
SpritePtr makeSprite(TexturePtr texture, float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});
// A region of a texture as one sprite.
SpritePtr makeSprite(TexturePtr texture, PixelRect region, float pixelsPerUnit = 100.0f,
                     Vec2 pivot = {0.5f, 0.5f});

}  // namespace engine

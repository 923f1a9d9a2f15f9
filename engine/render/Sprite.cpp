/*
 * Builds shared sprites; the whole-texture overload passes an empty region, which Sprite::rect()
 * resolves to the texture's full size when asked.
 */
#include "engine/render/Sprite.h"

namespace engine {

SpritePtr makeSprite(TexturePtr texture, float pixelsPerUnit, Vec2 pivot) {
    return makeSprite(std::move(texture), PixelRect{}, pixelsPerUnit, pivot);
}

SpritePtr makeSprite(TexturePtr texture, PixelRect region, float pixelsPerUnit, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->region = region;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace engine

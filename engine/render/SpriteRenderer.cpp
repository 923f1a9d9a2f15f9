/*
 * Hands the owning object's world transform, with the tint and flips, to the renderer; without a
 * sprite it draws nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void SpriteRenderer::draw(Renderer& renderer) {
    if (!sprite_) return;
    const GameObject& o = gameObject();
    renderer.drawSprite(*sprite_, o.position(), o.rotation(), o.lossyScale(), color_, flipX, flipY);
}

}  // namespace engine

#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws one sprite at its object's world position, rotation and scale.
class SpriteRenderer final : public Drawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite, Color color = Color::white())
        : sprite_(std::move(sprite)), color_(color) {}

    // Replaces the sprite; nullptr clears it, and nothing is drawn until another is set.
    void setSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    const SpritePtr& sprite() const { return sprite_; }
    bool hasSprite() const { return sprite_ != nullptr; }

    // Multiplies the sprite's colours and alpha; white (1, 1, 1, 1) shows it as drawn.
    void setColor(Color c) { color_ = c; }
    Color color() const { return color_; }

    bool flipX = false;
    bool flipY = false;

    void draw(Renderer& renderer) override;

private:
    SpritePtr sprite_;
    Color color_ = Color::white();
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

// A blood splat left by a hit. It shows one of `images` (the drop pick: never the last of
// two or more), lies 30 s and blinks out.
class BloodEnemyScript final : public engine::Component {
public:
    engine::SpriteRenderer* spriteRender = nullptr;
    std::vector<engine::SpritePtr> images;  // optional: without, the template's own sprite

    static constexpr float kLie = 30.0f;  // seconds before the blink-out

    void onStart() override;
};

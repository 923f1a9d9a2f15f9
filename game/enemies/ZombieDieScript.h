#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

// A dead-zombie leftover: lies 30 s, then blinks out.
class ZombieDieScript final : public engine::Component {
public:
    engine::SpriteRenderer* spriteRender = nullptr;

    static constexpr float kLie = 30.0f;  // seconds before the blink-out

    void onStart() override;
};

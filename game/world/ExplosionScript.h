#pragma once

#include "engine/core/Component.h"

// An explosion effect: gone 0.8 s (game time) after it enters the scene.
class ExplosionScript final : public engine::Component {
public:
    static constexpr float kLife = 0.8f;
    void onStart() override;
};

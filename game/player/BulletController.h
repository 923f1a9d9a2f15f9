#pragma once

#include "engine/core/Component.h"

// Ends a bullet's life: 0.3 s after it is fired, or on its first touch with anything not on
// the pass-through layer. Targets recognise the bullet by its tag and hurt themselves.
class BulletController final : public engine::Component {
public:
    static constexpr float kLifetime = 0.3f;

    void onStart() override;
    void onTriggerBegin(engine::Collider& other) override;
};

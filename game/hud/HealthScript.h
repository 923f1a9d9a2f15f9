#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

// The health bar: KEY::hp out of KEY::max_hp on the slider of its own object, rewritten every
// physics step.
class HealthScript final : public engine::Component {
public:
    void onStart() override;
    void onPhysicsStep() override { updateHealth(); }
    void updateHealth();

private:
    engine::ui::Slider* slider = nullptr;
};

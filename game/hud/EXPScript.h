#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

// The experience bar: KEY::exp out of KEY::level × 100 on the slider of its own object,
// rewritten every physics step.
class EXPScript final : public engine::Component {
public:
    void onStart() override;
    void onPhysicsStep() override { updateEXP(); }
    void updateEXP();

private:
    engine::ui::Slider* slider = nullptr;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

// The readout beside a slider: "value/maximum" in whole numbers (50/100), rewritten at every
// change of the slider on its own object.
class SliderController final : public engine::Component {
public:
    engine::ComponentRef<engine::ui::Text> indicator;

    void updateText();

    void onStart() override;

private:
    engine::ComponentRef<engine::ui::Slider> slider;
};

#include "game/audio/SliderController.h"

#include <string>

#include "engine/core/GameObject.h"

void SliderController::onStart() {
    slider = gameObject().getComponent<engine::ui::Slider>();
    if (!slider) return;
    engine::ComponentRef<SliderController> self(*this);
    slider->onValueChanged.add([self](float) {
        if (auto* c = self.get()) c->updateText();
    });
    // The number shows from the first sight of the slider, not only after its first change.
    updateText();
}

void SliderController::updateText() {
    if (!indicator || !slider) return;
    indicator->text = std::to_string(static_cast<int>(slider->value())) + "/" +
                      std::to_string(static_cast<int>(slider->maxValue()));
}

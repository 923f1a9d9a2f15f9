#include "game/hud/EXPScript.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/state/KEY.h"

void EXPScript::onStart() { slider = gameObject().getComponent<engine::ui::Slider>(); }

void EXPScript::updateEXP() {
    if (!slider) return;
    // In 64 bits: a stored level past 21 million would overflow the product.
    slider->setMaxValue(static_cast<float>(static_cast<int64_t>(KEY::level) * 100));
    slider->setMinValue(0.0f);
    slider->setValue(static_cast<float>(KEY::exp));
}

/*
 * Finds the slider once at start, then writes the range before the value, so a changed max_hp
 * applies first.
 */
#include "game/hud/HealthScript.h"

#include "engine/core/GameObject.h"
#include "game/state/KEY.h"

void HealthScript::onStart() { slider = gameObject().getComponent<engine::ui::Slider>(); }

void HealthScript::updateHealth() {
    if (!slider) return;
    slider->setMaxValue(static_cast<float>(KEY::max_hp));
    slider->setMinValue(0.0f);
    slider->setValue(static_cast<float>(KEY::hp));
}

/*
 * Finds the slider once at start, then writes the range before the value, since the maximum grows
 * with the level.
 */
#include "game/hud/EXPScript.h"

#include "engine/core/GameObject.h"
#include "game/state/KEY.h"
#include "game/state/Progress.h"

void EXPScript::onStart() { slider = gameObject().getComponent<engine::ui::Slider>(); }

void EXPScript::updateEXP() {
    if (!slider) return;
    slider->setMaxValue(static_cast<float>(Progress::levelUpExp()));
    slider->setMinValue(0.0f);
    slider->setValue(static_cast<float>(KEY::exp));
}

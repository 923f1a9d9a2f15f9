/*
 * Returns at once without waiting or loading; the caller must start its own timed load.
 */
#include "game/menus/SceneTransition.h"

void SceneTransition::begin(const engine::ComponentRef<engine::AudioSource>& click,
                            const engine::ComponentRef<engine::Animator>& animator) {
    if (click) click->play();
    if (animator) animator->setTrigger(kFadeIn);
}

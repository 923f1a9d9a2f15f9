/*
 * Sets the button's visibility once, from the two unlock flags.
 */
#include "game/hud/ChangeGunButton.h"

#include "engine/core/GameObject.h"
#include "game/state/KEY.h"

void ChangeGunButton::onStart() { gameObject().setActive(KEY::isShotGunUnlock || KEY::isRifleUnlock); }

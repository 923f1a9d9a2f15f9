/*
 * Starts the blink-out sequence once, handing it kLie as the time to lie still.
 */
#include "game/enemies/ZombieDieScript.h"

#include "engine/core/GameObject.h"
#include "game/world/Blink.h"

void ZombieDieScript::onStart() {
    spriteRender = gameObject().getComponent<engine::SpriteRenderer>();
    startSequence(Blink::out(gameObject(), kLie));
}

/*
 * Picks the splat's sprite at its start, keeping the present one when the picked index is
 * negative, then leaves its end to the blink-out sequence.
 */
#include "game/enemies/BloodEnemyScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/world/Blink.h"
#include "game/world/DropPick.h"

void BloodEnemyScript::onStart() {
    spriteRender = gameObject().getComponent<engine::SpriteRenderer>();
    if (int i = DropPick::index(engine().random(), images.size()); i >= 0 && spriteRender)
        spriteRender->setSprite(images[i]);
    startSequence(Blink::out(gameObject(), kLie));
}

/*
 * Wears a crate down and releases its drop. Bullet triggers and blasts both end in hurt, which
 * alone decides when it breaks.
 */
#include "game/world/BoxScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/state/Guns.h"
#include "game/world/Blink.h"
#include "game/world/DropPick.h"

void BoxScript::onTriggerBegin(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    engine().log().write(tag);
    if (tag != "bullet") return;
    startSequence(Blink::flash(gameObject()));
    hurt(bulletDamage());
}

void BoxScript::hurt(int damage) {
    health -= damage;
    // More hits can land before the frame ends, so isDamage stops a second drop. With health 2, a
    // hit of 3 leaves -1 and breaks it.
    if (health > 0 || isDamage) return;
    isDamage = true;
    if (audioUnbox) audioUnbox->play();
    int i = -1;
    if (isEmpty)
        i = items.size() >= 2 ? 1 : -1;
    else
        i = DropPick::index(engine().random(), items.size());
    engine::GameObject& self = gameObject();
    if (i >= 0 && items[i]) scene().instantiate(*items[i], self.position(), self.rotation());
    scene().destroy(self);
}

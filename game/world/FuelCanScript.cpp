/*
 * Turns hits into one explosion. A bullet reaches hurt at once; a blast goes through explosive and
 * _damage and reaches it after a wait, so neighbouring cans burst in turn, not inside each other's
 * call.
 */
#include "game/world/FuelCanScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/Guns.h"
#include "game/world/Blast.h"
#include "game/world/Blink.h"

void FuelCanScript::onLoad() {
    // The bang must be heard while a dialog holds every other sound.
    if (auto* a = gameObject().getComponent<engine::AudioSource>()) a->ignoreListenerPause = true;
}

// Builders set maxHealth on the copy after it is made, so health is filled here; a value written
// to health earlier is lost.
void FuelCanScript::onStart() { health = maxHealth; }

void FuelCanScript::onTriggerBegin(engine::Collider& other) {
    if (isExplosive || !other.gameObject().compareTag("bullet")) return;
    startSequence(Blink::flash(gameObject()));
    hurt(bulletDamage());
}

void FuelCanScript::hurt(int _damage) {
    // A blast's delayed damage may arrive after something else has burst the can; it ends here.
    if (isExplosive) return;
    health -= _damage;
    if (health > 0) return;
    isExplosive = true;
    engine::GameObject& self = gameObject();
    if (auto* sr = self.getComponent<engine::SpriteRenderer>()) sr->setSprite(fuelCanExplosive);
    if (objectInsideBox) scene().instantiate(*objectInsideBox, self.position(), self.rotation());
    if (auto* a = self.getComponent<engine::AudioSource>()) a->play();
    if (auto* c = self.getComponent<engine::Collider>()) c->setEnabled(false);
    Blast::shakeCamera(*this);
    damage();
    startSequence(Blink::out(self, kBurntLie));
}

void FuelCanScript::blasted(int /*damage*/) { explosive(); }

void FuelCanScript::explosive() { startSequence(_damage()); }

void FuelCanScript::damage() { Blast::hit(scene(), gameObject().position(), rangeExplosive, explosiveDamage); }

engine::Sequence FuelCanScript::_damage() {
    co_await engine::wait(kChainDelay);
    // A can with maxHealth 3 drops to -2 and bursts; one with 6 keeps 1 and needs another hit.
    hurt(kChainDamage);
}

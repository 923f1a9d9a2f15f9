/*
 * Runs a grenade from throw to burst in one sequence started by onStart. After the fuse it hides
 * the body and copies in the effects, then leaves the shake and the damage to Blast.
 */
#include "game/world/Bomb.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Blast.h"

void Bomb::onStart() {
    if (thrownSound) thrownSound->play();
    rig2d = gameObject().getComponent<engine::Rigidbody>();
    startSequence(_explosive());
}

engine::Sequence Bomb::_explosive() {
    co_await engine::wait(kFuse);
    engine::GameObject& self = gameObject();
    if (sound) sound->play();
    if (auto* sr = self.getComponent<engine::SpriteRenderer>()) sr->setSprite(nullptr);
    if (auto* c = self.getComponent<engine::Collider>()) c->setEnabled(false);
    if (explosive) scene().instantiate(*explosive, self.position(), self.rotation());
    if (afterExplosive) scene().instantiate(*afterExplosive, self.position(), self.rotation());
    Blast::shakeCamera(*this);
    damage();
    // The shake runs as this component's sequence, so the object must outlast its 1 s; 2 s does.
    scene().destroy(self, kSpentLinger);
}

void Bomb::damage() {
    Blast::hit(scene(), gameObject().position(), static_cast<float>(rangeExplosive), kDamage);
}

#include "game/enemies/ZombieController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/Guns.h"
#include "game/state/KEY.h"
#include "game/state/Progress.h"
#include "game/world/DropPick.h"

namespace {

// Tint by starting health; other values leave the sprite as it is.
bool tintFor(int health, engine::Color& out) {
    switch (health) {
        case 4: out = {0, 1, 0, 1}; return true;
        case 3: out = engine::Color::white(); return true;
        case 2: out = engine::Color::red(); return true;
        default: return false;
    }
}

}  // namespace

void ZombieController::onStart() {
    rig2D = gameObject().getComponent<engine::Rigidbody>();
    agent = gameObject().getComponent<engine::NavAgent>();
    lastPosition = gameObject().position();
    player = scene().findWithTag("Player");
    // The scene may have aimed the agent already; otherwise it hunts the player.
    if (agent && !agent->target) agent->setTarget(player);
    engine::Color c;
    if (engine::GameObject* look = gameObject().child(0); look && tintFor(health, c))
        if (auto* sr = look->getComponent<engine::SpriteRenderer>()) sr->setColor(c);
}

void ZombieController::onFrame() {
    // Once per rendered frame, whatever its length: the zombie's own drag.
    rig2D->setVelocity(rig2D->velocity() * kDamping);
    rig2D->setAngularVelocity(rig2D->angularVelocity() * kDamping);
}

void ZombieController::setAgent(bool on) {
    if (agent->enabled() != on) agent->setEnabled(on);
}

void ZombieController::onPhysicsStep() {
    engine::Animator* anim = animator.get();
    if (!anim) return;
    const engine::Vec2 here = gameObject().position();
    if (!isAttack) {
        const bool still = (here - lastPosition).lengthSquared() < 1e-10f;
        // The other of the pair may still wait unused; left set it would flip the look back
        // a frame later.
        anim->resetTrigger(still ? "Move" : "Idle");
        anim->setTrigger(still ? "Idle" : "Move");
    }
    lastPosition = here;
    engine::GameObject* target = player.get();
    if (!target) return;
    const float distance = engine::Vec2::distance(target->position(), here);
    if (distance < activeRange && KEY::isAllEnemyActive) {
        setAgent(true);
        isAttack = false;
        if (!audio->isPlaying()) audio->play();
    } else {
        isAttack = false;
        setAgent(false);
        if (audio->isPlaying()) audio->stop();
    }
}

void ZombieController::onContactStay(engine::Contact& contact) {
    if (!contact.otherObject().compareTag("Player")) return;
    isAttack = true;
    if (engine::Animator* anim = animator.get()) anim->setTrigger("Attack");
    setAgent(false);
}

void ZombieController::onContactEnd(engine::Contact& contact) {
    if (contact.otherObject().compareTag("Player")) isAttack = false;
}

void ZombieController::onTriggerBegin(engine::Collider& other) {
    if (!other.gameObject().compareTag("bullet")) return;
    hurt(bulletDamage());
    if (engine::Rigidbody* bullet = other.attachedRigidbody())
        rig2D->addForce(bullet->velocity() * kBulletPush, engine::ForceMode::Force);
}

void ZombieController::bleed(engine::Vec2 at) {
    if (!bloodTemplate) return;
    engine::GameObject& splat = scene().instantiate(*bloodTemplate, at, gameObject().rotation());
    splat.setRotation(splat.rotation() + engine().random().range(1.0f, 360.0f));
}

void ZombieController::hurt(int damage) {
    if (isDead) return;
    health -= damage;
    engine::Random& random = engine().random();
    const engine::Vec2 here = gameObject().position();
    bleed(here);
    if (health > 0) return;
    isDead = true;
    if (bloodTemplate) {
        const float a = random.range(0.0f, 1.0f);
        const float b = random.range(0.0f, 1.0f);
        bleed(here + engine::Vec2{a, b});
    }
    scene().destroy(gameObject());
    if (int i = DropPick::index(random, items.size()); i >= 0 && items[i])
        scene().instantiate(*items[i], here, gameObject().rotation());
    Progress::awardKill(scene(), 1);
}

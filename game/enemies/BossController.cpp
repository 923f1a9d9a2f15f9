#include "game/enemies/BossController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "game/state/Guns.h"
#include "game/state/KEY.h"
#include "game/state/Progress.h"
#include "game/state/ports/BossFinale.h"
#include "game/world/DropPick.h"

void BossController::onLoad() { health = max_health; }

void BossController::onStart() {
    rig2D = gameObject().getComponent<engine::Rigidbody>();
    agent = gameObject().getComponent<engine::NavAgent>();
    lastPosition = gameObject().position();
    player = scene().findWithTag("Player");
    if (agent && !agent->target) agent->setTarget(player);
    updateHealthBar();
    healthBar->setActive(false);
    gameObject().setActive(false);
}

void BossController::active() {
    gameObject().setActive(true);
    healthBar->setActive(true);
}

void BossController::updateHealthBar() {
    engine::GameObject* bar = healthBar.get();
    if (!bar) return;
    if (auto* slider = bar->getComponentInChildren<engine::ui::Slider>()) {
        slider->setMaxValue(static_cast<float>(max_health));
        slider->setMinValue(0.0f);
        slider->setValueWithoutNotify(static_cast<float>(health));
    }
}

void BossController::onFrame() {
    rig2D->setVelocity(rig2D->velocity() * kDamping);
    rig2D->setAngularVelocity(rig2D->angularVelocity() * kDamping);
}

void BossController::setAgent(bool on) {
    if (agent->enabled() != on) agent->setEnabled(on);
}

void BossController::onPhysicsStep() {
    engine::Animator* anim = animator.get();
    if (!anim) return;
    const engine::Vec2 here = gameObject().position();
    if (!isAttack) {
        const bool still = (here - lastPosition).lengthSquared() < 1e-10f;
        anim->resetTrigger(still ? "Move" : "Idle");  // as the zombie: no stale look waiting
        anim->setTrigger(still ? "Idle" : "Move");
    }
    lastPosition = here;
    engine::GameObject* target = player.get();
    if (!target) return;
    if (engine::Vec2::distance(target->position(), here) < activeRange && KEY::isAllEnemyActive) {
        setAgent(true);
        isAttack = false;
        if (!sound->isPlaying()) sound->play();
    } else {
        isAttack = false;
        setAgent(false);
        if (sound->isPlaying()) sound->stop();
    }
}

void BossController::onTriggerStay(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    isAttack = true;
    if (engine::Animator* anim = animator.get()) anim->setTrigger("Attack");
    setAgent(false);
}

void BossController::onTriggerEnd(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) isAttack = false;
}

void BossController::onTriggerBegin(engine::Collider& other) {
    if (!other.gameObject().compareTag("bullet")) return;
    hurt(bulletDamage());
    if (engine::Rigidbody* bullet = other.attachedRigidbody())
        rig2D->addForce(bullet->velocity() * kBulletPush, engine::ForceMode::Force);
}

void BossController::bleed(engine::Vec2 at) {
    engine::GameObject& splat = scene().instantiate(*bloodTemplate, at, gameObject().rotation());
    splat.setRotation(splat.rotation() + engine().random().range(1.0f, 360.0f));
}

void BossController::hurt(int damage) {
    if (isDead) return;
    health -= damage;
    updateHealthBar();
    engine::Random& random = engine().random();
    engine::GameObject& self = gameObject();
    const engine::Vec2 here = self.position();
    if (bloodTemplate) {
        bleed(here);
        if (int i = DropPick::index(random, items.size()); i >= 0 && items[i]) {
            const float a = random.range(0.0f, 1.0f);
            const float b = random.range(0.0f, 1.0f);
            scene().instantiate(*items[i], here + engine::Vec2{a, b}, self.rotation());
        }
    }
    if (health > 0) return;
    isDead = true;
    if (engine::GameObject* mc = scene().find("MissionController"))
        if (auto* finale = mc->getComponent<BossFinale>()) finale->complete();
    if (engine::GameObject* bar = healthBar.get()) scene().destroy(*bar);
    if (bloodTemplate) {
        const float a = random.range(0.0f, 1.0f);
        const float b = random.range(0.0f, 1.0f);
        bleed(here + engine::Vec2{a, b});
    }
    scene().destroy(self);
    Progress::awardKill(scene(), kExperience);
}

#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/state/Guns.h"
#include "game/state/KEY.h"
#include "game/state/ports/Damageable.h"

// What every enemy does alike, written once: its own drag, the walk and idle look, waking
// within `activeRange` of the player (agent on, chase sound playing) and sleeping beyond it,
// the attack while the player touches it, a bullet's damage and push, and the blood of a hit.
// `Enemy` is the controller itself (ZombieController, BossController), which keeps its fields
// under its own names; the chase uses these of them: rig2D, agent, lastPosition, player,
// animator, isAttack, activeRange and bloodTemplate, and its chaseSound(). What differs (where
// the attack is felt, what a hit and a death do) stays in the controller.
template <class Enemy>
class Chase : public engine::Component, public Damageable {
public:
    // Each bullet pushes with its velocity times this, as a force for one physics step.
    static constexpr float kBulletPush = 100000.0f;
    // Velocity and spin kept per rendered frame.
    static constexpr float kDamping = 0.5f;

    // Once per rendered frame, whatever its length: the enemy's own drag.
    void onFrame() override {
        engine::Rigidbody* rig = self().rig2D;
        rig->setVelocity(rig->velocity() * kDamping);
        rig->setAngularVelocity(rig->angularVelocity() * kDamping);
    }

    void onPhysicsStep() override { chaseStep(self().chaseSound()); }

    // Bullets are triggers.
    void onTriggerBegin(engine::Collider& other) override { takeBullet(other); }

protected:
    // Finds the body, the agent and the player. The scene may have aimed the agent already;
    // otherwise it hunts the player.
    void startChase() {
        Enemy& e = self();
        e.rig2D = gameObject().template getComponent<engine::Rigidbody>();
        e.agent = gameObject().template getComponent<engine::NavAgent>();
        e.lastPosition = gameObject().position();
        e.player = scene().findWithTag("Player");
        if (e.agent && !e.agent->target) e.agent->setTarget(e.player);
    }

    // The physics step: "Idle" or "Move" by whether the body moved since the last step (not
    // while attacking), then awake within range of the player while the enemies are active,
    // asleep otherwise. Nothing without an animator.
    void chaseStep(const engine::ComponentRef<engine::AudioSource>& chaseSound) {
        Enemy& e = self();
        engine::Animator* anim = e.animator.get();
        if (!anim) return;
        const engine::Vec2 here = gameObject().position();
        if (!e.isAttack) {
            const bool still = (here - e.lastPosition).lengthSquared() < 1e-10f;
            // The other of the pair may still wait unused; left set it would flip the look
            // back a frame later.
            anim->resetTrigger(still ? "Move" : "Idle");
            anim->setTrigger(still ? "Idle" : "Move");
        }
        e.lastPosition = here;
        engine::GameObject* target = e.player.get();
        if (!target) return;
        e.isAttack = false;
        if (engine::Vec2::distance(target->position(), here) < e.activeRange && KEY::isAllEnemyActive) {
            setAgent(true);
            if (!chaseSound->isPlaying()) chaseSound->play();
        } else {
            setAgent(false);
            if (chaseSound->isPlaying()) chaseSound->stop();
        }
    }

    // `other` touches the enemy's attack reach (the zombie's body, the boss's zone): attack
    // the player, standing still.
    void attack(engine::GameObject& other) {
        if (!other.compareTag("Player")) return;
        Enemy& e = self();
        e.isAttack = true;
        if (engine::Animator* anim = e.animator.get()) anim->setTrigger("Attack");
        setAgent(false);
    }

    void stopAttack(engine::GameObject& other) {
        if (other.compareTag("Player")) self().isAttack = false;
    }

    // A bullet's trigger: the selected gun's damage, and a push along the bullet's flight.
    // An enemy copied inside a physics step can meet a bullet in that step, before its first
    // frame has looked up its body: the body is found here then.
    void takeBullet(engine::Collider& other) {
        if (!other.gameObject().compareTag("bullet")) return;
        self().hurt(bulletDamage());
        engine::Rigidbody* rig = self().rig2D ? self().rig2D : gameObject().template getComponent<engine::Rigidbody>();
        if (engine::Rigidbody* bullet = other.attachedRigidbody(); bullet && rig)
            rig->addForce(bullet->velocity() * kBulletPush, engine::ForceMode::Force);
    }

    // A splat at `at`, turned by a random angle; nothing without a blood template.
    void bleed(engine::Vec2 at) {
        Enemy& e = self();
        if (!e.bloodTemplate) return;
        engine::GameObject& splat = scene().instantiate(*e.bloodTemplate, at, gameObject().rotation());
        splat.setRotation(splat.rotation() + engine().random().range(1.0f, 360.0f));
    }

    // The death splat, up to one unit off `at` (its offset drawn only when there is blood).
    void bleedNear(engine::Vec2 at) {
        if (!self().bloodTemplate) return;
        engine::Random& random = engine().random();
        const float a = random.range(0.0f, 1.0f);
        const float b = random.range(0.0f, 1.0f);
        bleed(at + engine::Vec2{a, b});
    }

    void setAgent(bool on) {
        engine::NavAgent* agent = self().agent;
        if (agent->enabled() != on) agent->setEnabled(on);
    }

private:
    Enemy& self() { return static_cast<Enemy&>(*this); }
};

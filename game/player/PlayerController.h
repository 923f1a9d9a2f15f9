#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vec2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/player/PointerAim.h"
#include "game/state/ports/Damageable.h"
#include "game/state/ports/Survivor.h"

// The survivor. Each physics step it moves the body by the joystick (the keyboard axes on a
// desktop) at KEY::speed, turns toward the direction of travel and starts or stops the
// footsteps. It also picks the gun (changeGun / loadGun), takes hits from zombies, the boss
// and blasts, picks up what lies about, levels up, dies and comes back. Child 0 is the gun
// object, child 1 the flashlight.
//
// Death and reborn in one mission scene: alive → (health 0) → reborn offered (deaths 1 and 2)
// or game over (death 3); offered → reborn() → reviving (3 s, enemies still held) → alive.
class PlayerController final : public engine::Component, public Damageable, public Survivor {
public:
    engine::Rigidbody* rig2d = nullptr;
    engine::ComponentRef<engine::AudioSource> footStepAudio;
    engine::ComponentRef<engine::AudioSource> hurtAudio;
    engine::ComponentRef<engine::AudioSource> levelUpsound;
    engine::Animator* animator = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    bool isHurt = false;
    engine::AnimatorControllerPtr handGun;
    engine::AnimatorControllerPtr shortGun;
    engine::AnimatorControllerPtr rifleGun;
    engine::Vec2 lastPosition;
    engine::ComponentRef<engine::AudioSource> deadSound;
    engine::ComponentRef<engine::AudioSource> rebornSound;
    engine::ObjectRef deadDialog;
    int deadCount = 0;
    engine::ObjectRef controller;
    engine::ComponentRef<engine::ui::Joystick> joystick;

    void onLoad() override;
    void onStart() override;
    // Notes the mouse every frame, for aiming (a frame may have no physics step).
    void onFrame() override;
    void onPhysicsStep() override;
    // Zombies hurt by touch, at the first step of contact and every step after.
    void onContactBegin(engine::Contact& contact) override;
    void onContactStay(engine::Contact& contact) override;
    // The boss's attack area (every step) and the pickups (on entry only).
    void onTriggerBegin(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    // Degrees counter-clockwise from +x of the direction from b to a, turned half a circle:
    // for b = a + d this is the direction of d, 0 to 360.
    static float AngleBetweenTwoPoints(engine::Vec3 a, engine::Vec3 b);

    // The next owned gun in the cycle pistol → shotgun → rifle → pistol.
    void changeGun();
    // Puts KEY::GUN into the animations and the ammunition label, and stores it.
    void loadGun();
    // Rewrites the ammunition label of the gun on child 0.
    void updateAmmo();

    // Takes `damage` off KEY::hp (zombie and boss touch, blasts), then 2 s of immunity while
    // the survivor flashes. Ignored while flashing, once the mission is complete, and once
    // dead (a blast landing on the body must not count a second death).
    void hurt(int damage) override;
    // A blast takes 1, whatever its own damage.
    void blasted(int damage) override;
    // The hit flash: ten red blinks over 2.0 s, immune meanwhile.
    engine::Sequence flash();
    // The freeze pickup: enemies stopped for 5 s. Its end lets them go only if no quest or
    // death dialog is open then; the dialog's own close releases them otherwise.
    engine::Sequence _frozen();
    // Switches the flashlight (child 1) on.
    void turnOnFlashLight();

    // One level more (Progress::levelUp) with the level-up sound and message; kills at the
    // threshold call it.
    void levelUp() override;
    // The death dialog's game-over state; the survivor vanishes.
    void gameOver();
    // Back at full health after the reborn offer was taken; enemies stay held 3 s more.
    void reborn();
    // Fifteen red blinks over 3.0 s, then the enemies are let go (if no dialog is open).
    engine::Sequence _reborn();

private:
    void enemyContact(engine::GameObject& other);
    void bossContact(engine::GameObject& other);
    void pickUp(engine::GameObject& item);
    void die();

    PointerAim pointerAim_;
};

#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/state/Damageable.h"

// The survivor. Each physics step it moves the body by the joystick (the keyboard axes on a
// desktop) at KEY::speed, turns toward the direction of travel and starts or stops the
// footsteps. It also picks the gun (changeGun / loadGun). Child 0 is the gun object, child 1
// the flashlight.
class PlayerController final : public engine::Component, public Damageable {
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
    void onPhysicsStep() override;

    // Degrees counter-clockwise from +x of the direction from b to a, turned half a circle:
    // for b = a + d this is the direction of d, 0 to 360.
    static float AngleBetweenTwoPoints(engine::Vec3 a, engine::Vec3 b);

    // The next owned gun in the cycle pistol → shotgun → rifle → pistol.
    void changeGun();
    // Puts KEY::GUN into the animations and the ammunition label, and stores it.
    void loadGun();
    // Rewrites the ammunition label of the gun on child 0.
    void updateAmmo();

    // Takes `damage` off KEY::hp (zombie and boss touch, blasts).
    void hurt(int damage) override;
    // One level more, with the derived health and speed (called by kills at the threshold).
    void levelUp();
    // Switches the flashlight (child 1) on.
    void turnOnFlashLight();
};

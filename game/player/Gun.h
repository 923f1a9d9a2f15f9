#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"

class CameraController;

// The player's gun (child 0 of the player): the pistol, the shotgun and the rifle, selected by
// KEY::GUN, each with its own magazine; also throws grenades. FireBullet, thrownBomb and
// (through PlayerController) changeGun are what the fire, grenade and gun-change controls call.
class Gun final : public engine::Component {
public:
    static constexpr int kPistolMagazine = 10;
    static constexpr int kShotGunMagazine = 3;
    static constexpr int kRifleMagazine = 1;

    engine::ComponentRef<engine::ui::Text> ammoText;
    engine::TemplatePtr bulletTemplate;
    engine::ComponentRef<engine::Animator> animatorPlayer;
    engine::ComponentRef<engine::AudioSource> audioGunEmpty;
    engine::ComponentRef<engine::AudioSource> audioGunShoot;
    engine::ComponentRef<engine::AudioSource> audioGunReload;
    bool isGunReloading = false;
    engine::ComponentRef<engine::AudioSource> audioShotGunShoot;
    engine::ComponentRef<engine::AudioSource> audioShotGunReload;
    engine::ComponentRef<engine::AudioSource> audioRifleGunShoot;
    engine::ComponentRef<engine::AudioSource> audioRifleGunReload;
    engine::ObjectRef handGunPoint;
    engine::ObjectRef shortGunPoint;
    engine::ComponentRef<CameraController> cameraController;
    int ammoPistol = kPistolMagazine;
    int ammoShotGun = kShotGunMagazine;
    int ammoRifle = kRifleMagazine;
    float shakeForce = 0.1f;  // seconds of camera shake per shot
    engine::TemplatePtr bombTemplate;

    void onLoad() override;

    void FireBullet();
    void gunReload();
    // Blocks the gun for 2 s: 1.5 s, then the gun selected at that moment is refilled, 0.5 s.
    engine::Sequence reload();
    void updateAmmo();
    void thrownBomb();

private:
    // Copies the bullet template at `muzzle`, turned `rotation` degrees, and pushes it.
    void spawnBullet(engine::GameObject& muzzle, float rotation, engine::Vec2 impulse,
                     engine::Vec2 extraImpulse = {});
};

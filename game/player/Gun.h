#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "game/state/Guns.h"

class CameraController;

// The player's gun (child 0 of the player): the pistol, the shotgun and the rifle, selected by
// KEY::GUN, each with its own magazine; also throws grenades. FireBullet, thrownBomb and
// (through PlayerController) changeGun are what the fire, grenade and gun-change controls call.
class Gun final : public engine::Component {
public:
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
    // Full at every mission start (the sizes are the gun table's).
    int ammoPistol = kGuns[0].magazine;
    int ammoShotGun = kGuns[1].magazine;
    int ammoRifle = kGuns[2].magazine;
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
    // The magazine and the sounds of gun `gun`, a valid index (magazineOf: none otherwise).
    int* magazineOf(int gun);
    const engine::ComponentRef<engine::AudioSource>& shotSoundOf(int gun) const;
    const engine::ComponentRef<engine::AudioSource>& reloadSoundOf(int gun) const;
    // Copies the bullet template at `muzzle`, turned `rotation` degrees, and pushes it.
    void spawnBullet(engine::GameObject& muzzle, float rotation, engine::Vec2 impulse,
                     engine::Vec2 extraImpulse = {});
};

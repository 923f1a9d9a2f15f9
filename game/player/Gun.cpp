#include "game/player/Gun.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "game/player/CameraController.h"
#include "game/state/KEY.h"

namespace {

void play(const engine::ComponentRef<engine::AudioSource>& source) {
    if (source) source->play();
}

// The muzzle's own y axis: its x axis turned a quarter counter-clockwise.
engine::Vec2 upOf(const engine::GameObject& o) { return engine::Vec2::fromAngle(o.rotation() + 90.0f); }

// Sets (not tops up) a magazine from its reserve; cartridges still in it stay there.
void refill(int& magazine, int32_t& reserve, int size, const engine::ComponentRef<engine::AudioSource>& sound) {
    if (reserve == 0) return;
    play(sound);
    if (reserve >= size) {
        magazine = size;
        reserve -= size;
    } else {
        magazine = reserve;
        reserve = 0;
    }
}

}  // namespace

void Gun::onLoad() {
    for (auto* s : {&audioGunEmpty, &audioGunShoot, &audioShotGunShoot, &audioRifleGunShoot})
        if (*s) (*s)->ignoreListenerPause = true;
    for (auto* s : {&audioGunReload, &audioShotGunReload, &audioRifleGunReload})
        if (*s) (*s)->setVolume(0.5f);
}

void Gun::spawnBullet(engine::GameObject& muzzle, float rotation, engine::Vec2 impulse, engine::Vec2 extraImpulse) {
    engine::GameObject& bullet = scene().instantiate(*bulletTemplate, muzzle.position(), rotation);
    auto* body = bullet.getComponent<engine::Rigidbody>();
    body->addImpulse(impulse);
    if (extraImpulse != engine::Vec2{}) body->addImpulse(extraImpulse);
}

void Gun::FireBullet() {
    if (isGunReloading) return;
    int* magazine = nullptr;
    switch (KEY::GUN) {
        case 0: magazine = &ammoPistol; break;
        case 1: magazine = &ammoShotGun; break;
        case 2: magazine = &ammoRifle; break;
        default: updateAmmo(); return;
    }
    if (*magazine <= 0) {
        play(audioGunEmpty);
        updateAmmo();
        return;
    }
    if (animatorPlayer) animatorPlayer->setTrigger("Shoot");
    switch (KEY::GUN) {
        case 0: {
            play(audioGunShoot);
            engine::GameObject& muzzle = *handGunPoint;
            spawnBullet(muzzle, muzzle.rotation(), muzzle.right() * 50.0f);
            break;
        }
        case 1: {
            play(audioShotGunShoot);
            engine::GameObject& muzzle = *shortGunPoint;
            // The pellets take the gun's rotation; their spread comes from the side impulses.
            const float rotation = gameObject().rotation();
            const engine::Vec2 forward = muzzle.right() * 40.0f;
            const engine::Vec2 side = upOf(muzzle) * 5.0f;
            spawnBullet(muzzle, rotation, forward);
            spawnBullet(muzzle, rotation, forward, side);
            spawnBullet(muzzle, rotation, forward, -side);
            break;
        }
        case 2: {
            play(audioRifleGunShoot);
            engine::GameObject& muzzle = *shortGunPoint;
            spawnBullet(muzzle, muzzle.rotation(), muzzle.right() * 50.0f);
            break;
        }
    }
    if (cameraController && KEY::isShootEffect) startSequence(cameraController->shake(shakeForce));
    *magazine -= 1;
    if (*magazine == 0) gunReload();
    updateAmmo();
}

void Gun::gunReload() {
    if (isGunReloading) return;
    if ((KEY::GUN == 1 && KEY::totalAmmoShotGun <= 0) || (KEY::GUN == 2 && KEY::totalAmmoRifle <= 0)) {
        play(audioGunEmpty);
        return;
    }
    if (KEY::GUN >= 0 && KEY::GUN <= 2) startSequence(reload());
}

engine::Sequence Gun::reload() {
    isGunReloading = true;
    animatorPlayer->setTrigger("Reload");
    co_await engine::wait(1.5);
    // The gun may have changed during the wait: the one selected now is refilled.
    switch (KEY::GUN) {
        case 0:
            play(audioGunReload);
            ammoPistol = kPistolMagazine;
            break;
        case 1: refill(ammoShotGun, KEY::totalAmmoShotGun, kShotGunMagazine, audioShotGunReload); break;
        case 2: refill(ammoRifle, KEY::totalAmmoRifle, kRifleMagazine, audioRifleGunReload); break;
        default: break;
    }
    updateAmmo();
    co_await engine::wait(0.5);
    isGunReloading = false;
}

void Gun::updateAmmo() {
    if (!ammoText) return;
    switch (KEY::GUN) {
        case 0:
            ammoText->text = std::to_string(ammoPistol) + "/" + std::to_string(kPistolMagazine) + " (\u221E)";
            break;
        case 1:
            ammoText->text = std::to_string(ammoShotGun) + "/" + std::to_string(kShotGunMagazine) + " (" +
                             std::to_string(KEY::totalAmmoShotGun) + ")";
            break;
        case 2:
            ammoText->text = std::to_string(ammoRifle) + "/" + std::to_string(kRifleMagazine) + " (" +
                             std::to_string(KEY::totalAmmoRifle) + ")";
            break;
        default: break;
    }
}

void Gun::thrownBomb() {
    if (!bombTemplate) return;
    if (KEY::totalBomb <= 0) {
        play(audioGunEmpty);
        return;
    }
    engine::GameObject& point = *shortGunPoint;
    engine::GameObject& bomb = scene().instantiate(*bombTemplate, point.position(), point.rotation());
    auto* body = bomb.getComponent<engine::Rigidbody>();
    body->addImpulse(gameObject().right() * 30.0f);
    body->setRotation(static_cast<float>(engine().random().range(0, 360)));
    KEY::totalBomb -= 1;
    engine().prefs().setInt(KEY::BOMB, KEY::totalBomb);
}

/*
 * Turns fire, reload and grenade requests into bullets, sounds and ammunition counts. The selected
 * index KEY::GUN is looked up afresh on each call and leads to the gun's table row, its magazine
 * and its sounds, so a gun change takes effect at the next call. A shot spends one cartridge, and
 * emptying the magazine asks for the timed reload, which draws on the row's reserve. While
 * isGunReloading is set, shots and further reloads are ignored, but grenades can still be thrown.
 */
#include "game/player/Gun.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "game/player/CameraController.h"
#include "game/state/Guns.h"
#include "game/state/KEY.h"

namespace {

void play(const engine::ComponentRef<engine::AudioSource>& source) {
    if (source) source->play();
}

// The muzzle's own y axis: its x axis turned a quarter counter-clockwise.
engine::Vec2 upOf(const engine::GameObject& o) { return engine::Vec2::fromAngle(o.rotation() + 90.0f); }

// Sets (not tops up) a magazine from the gun's reserve; cartridges still in it stay there. A
// gun without a reserve always fills.
void refill(int& magazine, const GunSpec& gun, const engine::ComponentRef<engine::AudioSource>& sound) {
    if (!gun.reserve) {
        play(sound);
        magazine = gun.magazine;
        return;
    }
    // Bound by reference, so taking cartridges lowers the gun's stored reserve and not a copy.
    // With a magazine size of 30, a reserve of 50 gives 30 and leaves 20, while a reserve of 12
    // gives 12 and leaves 0.
    int32_t& reserve = *gun.reserve;
    if (reserve == 0) return;
    play(sound);
    if (reserve >= gun.magazine) {
        magazine = gun.magazine;
        reserve -= gun.magazine;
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

int* Gun::magazineOf(int gun) {
    int* magazines[kGunCount] = {&ammoPistol, &ammoShotGun, &ammoRifle};
    return gun >= 0 && gun < kGunCount ? magazines[gun] : nullptr;
}

// There is no range test here, unlike in magazineOf: callers look up gunSpec first, since a bad
// index would read past the array.
const engine::ComponentRef<engine::AudioSource>& Gun::shotSoundOf(int gun) const {
    const engine::ComponentRef<engine::AudioSource>* sounds[kGunCount] = {&audioGunShoot, &audioShotGunShoot,
                                                                          &audioRifleGunShoot};
    return *sounds[gun];
}

const engine::ComponentRef<engine::AudioSource>& Gun::reloadSoundOf(int gun) const {
    const engine::ComponentRef<engine::AudioSource>* sounds[kGunCount] = {&audioGunReload, &audioShotGunReload,
                                                                          &audioRifleGunReload};
    return *sounds[gun];
}

void Gun::FireBullet() {
    if (isGunReloading) return;
    const GunSpec* row = gunSpec(KEY::GUN);
    if (!row) {
        updateAmmo();
        return;
    }
    int* magazine = magazineOf(KEY::GUN);
    if (*magazine <= 0) {
        play(audioGunEmpty);
        updateAmmo();
        return;
    }
    if (animatorPlayer) animatorPlayer->setTrigger("Shoot");
    play(shotSoundOf(KEY::GUN));
    engine::GameObject& muzzle = row->fromHandGunPoint ? *handGunPoint : *shortGunPoint;
    const float rotation = row->turnedAsGun ? gameObject().rotation() : muzzle.rotation();
    const engine::Vec2 forward = muzzle.right() * row->impulse;
    const engine::Vec2 side = upOf(muzzle) * row->sideImpulse;
    // The first bullet flies straight, odd ones also get the sideways push and later even ones its
    // opposite, so three bullets make a symmetric fan. The shot costs one cartridge however many
    // bullets leave.
    for (int i = 0; i < row->bullets; ++i)
        spawnBullet(muzzle, rotation, forward, i == 0 ? engine::Vec2{} : i % 2 == 1 ? side : -side);
    if (cameraController && KEY::isShootEffect) startSequence(cameraController->shake(shakeForce));
    *magazine -= 1;
    // Tested after the decrement, so the last cartridge itself triggers the reload; with an empty
    // reserve gunReload only plays the empty sound.
    if (*magazine == 0) gunReload();
    updateAmmo();
}

void Gun::gunReload() {
    if (isGunReloading) return;
    const GunSpec* row = gunSpec(KEY::GUN);
    if (!row) return;
    if (row->reserve && *row->reserve <= 0) {
        play(audioGunEmpty);
        return;
    }
    startSequence(reload());
}

engine::Sequence Gun::reload() {
    // Set before the first wait, so a second request cannot start an overlapping reload that draws
    // on the reserve twice; it clears only after the closing half second.
    isGunReloading = true;
    animatorPlayer->setTrigger("Reload");
    co_await engine::wait(1.5);
    // The gun may have changed during the wait: the one selected now is refilled.
    if (const GunSpec* row = gunSpec(KEY::GUN)) refill(*magazineOf(KEY::GUN), *row, reloadSoundOf(KEY::GUN));
    updateAmmo();
    co_await engine::wait(0.5);
    isGunReloading = false;
}

void Gun::updateAmmo() {
    if (!ammoText) return;
    const GunSpec* row = gunSpec(KEY::GUN);
    if (!row) return;
    std::string text = std::to_string(*magazineOf(KEY::GUN));
    text += '/';
    text += std::to_string(row->magazine);
    text += row->reserve ? " (" + std::to_string(*row->reserve) + ")" : std::string(" (\u221E)");
    ammoText->text = text;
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
    // The throw's impulse already follows the gun's facing, so this random whole-degree turn
    // changes how the grenade lies, not where it flies.
    body->setRotation(static_cast<float>(engine().random().range(0, 360)));
    KEY::totalBomb -= 1;
    engine().prefs().setInt(KEY::BOMB, KEY::totalBomb);
}

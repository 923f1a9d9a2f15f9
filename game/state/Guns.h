#pragma once

#include <cstdint>
#include <string>

#include "game/state/KEY.h"

// What tells the three guns apart, in one place. Indexed by KEY::GUN: 0 pistol, 1 shotgun,
// 2 rifle. The code around it decides when each value is read (a reload reads the gun
// selected after its wait, a bullet's damage the gun selected when it lands); the table only
// says what the value is.
struct GunSpec {
    int magazine;                // cartridges a full magazine holds
    // The reserve the magazine refills from, and its store key; none: unlimited (the pistol).
    int32_t* reserve;
    const std::string* reserveKey;
    // Whether the survivor owns the gun, its store key and its shop price; none: always owned.
    bool* unlocked;
    const std::string* unlockKey;
    int price;
    const char* buyLog;          // the debug log line of a purchase
    // The shot: bullets per shot, from which muzzle, turned as the muzzle or as the gun
    // object, pushed along the muzzle's x axis; every bullet after the first alternates a
    // push of `sideImpulse`, then its opposite, along the muzzle's y axis.
    int bullets;
    bool fromHandGunPoint;       // else shortGunPoint
    bool turnedAsGun;            // else as the muzzle
    float impulse;
    float sideImpulse;
    int damage;                  // what one bullet takes off the target it hits
    // Generated content by name: the shot and reload sounds, and the survivor's sprites
    // (the base of "_shoot" and the walking frames).
    const char* shotSound;
    const char* reloadSound;
    const char* survivorSprite;
};

inline constexpr int kGunCount = 3;

inline constexpr GunSpec kGuns[kGunCount] = {
    {.magazine = 10, .reserve = nullptr, .reserveKey = nullptr, .unlocked = nullptr, .unlockKey = nullptr,
     .price = 0, .buyLog = nullptr,
     .bullets = 1, .fromHandGunPoint = true, .turnedAsGun = false, .impulse = 50.0f, .sideImpulse = 0.0f,
     .damage = 1, .shotSound = "shot_pistol", .reloadSound = "reload_pistol", .survivorSprite = "survivor_pistol"},
    {.magazine = 3, .reserve = &KEY::totalAmmoShotGun, .reserveKey = &KEY::AMMO_SHORTGUN,
     .unlocked = &KEY::isShotGunUnlock, .unlockKey = &KEY::SHOTGUN_UNLOCK, .price = 2000, .buyLog = "buy short gun",
     .bullets = 3, .fromHandGunPoint = false, .turnedAsGun = true, .impulse = 40.0f, .sideImpulse = 5.0f,
     .damage = 1, .shotSound = "shot_shotgun", .reloadSound = "reload_shotgun", .survivorSprite = "survivor_shotgun"},
    {.magazine = 1, .reserve = &KEY::totalAmmoRifle, .reserveKey = &KEY::AMMO_RIFLE,
     .unlocked = &KEY::isRifleUnlock, .unlockKey = &KEY::RIFLE_UNLOCK, .price = 5000, .buyLog = "buy rifle gun",
     .bullets = 1, .fromHandGunPoint = false, .turnedAsGun = false, .impulse = 50.0f, .sideImpulse = 0.0f,
     .damage = 3, .shotSound = "shot_rifle", .reloadSound = "reload_rifle", .survivorSprite = "survivor_rifle"},
};

// The gun `index` names, or none for a value outside the table (the store may bring anything).
inline const GunSpec* gunSpec(int index) { return index >= 0 && index < kGunCount ? &kGuns[index] : nullptr; }

inline bool gunOwned(const GunSpec& gun) { return !gun.unlocked || *gun.unlocked; }

// What a bullet takes off whatever it hits: the selected gun's damage now, at the hit, not
// the gun that fired it. An unknown selection deals 1.
inline int bulletDamage() {
    const GunSpec* gun = gunSpec(KEY::GUN);
    return gun ? gun->damage : 1;
}

/*
 * Describes the bullet, the grenade and the player as templates, and builds the player's animation
 * controllers. Each template is made at the first call and holds a function that gives an object
 * its components; later calls return the same pointer. The player's function draws on the rest: it
 * hands its gun the bullet and grenade templates, and takes one controller per gun from a cache.
 * Sprites and sounds come from the shared content library, with the names that differ between guns
 * read from kGuns.
 */
#include "game/scenes/Templates.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/BulletController.h"
#include "game/player/Gun.h"
#include "game/player/PlayerController.h"
#include "game/player/WalkAnimation.h"
#include "game/content/ContentTable.h"
#include "game/scenes/Layers.h"
#include "game/state/Guns.h"
#include "game/world/Bomb.h"
#include "game/world/WorldTemplates.h"

namespace templates {

namespace {

// Sorting orders within the world layer: the ground, things lying on it, bodies, bullets.
constexpr int kOrderItems = 10;
constexpr int kOrderBodies = 20;
constexpr int kOrderBullets = 30;

// Adds a new AudioSource at each call, so the sounds of one object have separate sources and can
// overlap.
engine::AudioSource& sound(engine::GameObject& o, const std::string& clip, float volume = 1.0f) {
    return o.addComponent<engine::AudioSource>(content::Library::shared().sound(clip), volume);
}

}  // namespace

// `gun` indexes both the cache and kGuns without a check, so it must lie between 0 and kGunCount -
// 1. The controller is built on the first request for a gun and shared by later ones.
engine::AnimatorControllerPtr playerAnimations(int gun) {
    static engine::AnimatorControllerPtr cache[kGunCount];
    if (cache[gun]) return cache[gun];
    const std::string base = kGuns[gun].survivorSprite;
    auto& assets = content::Library::shared();

    // Standing and walking are drawn by WalkAnimation; the idle state leaves the sprite alone.
    // A state only sets what its clip animates, so the states after a reload hold the
    // survivor at full size: a reload cut short (a gun change swaps these animations) would
    // otherwise leave it ducked.
    auto fullSize = [](engine::AnimationClip& clip) {
        // A single key at time 0 holds its value for the whole clip.
        clip.addCurve(engine::AnimatedProperty::ScaleX, {{0.0f, 1.0f}});
        clip.addCurve(engine::AnimatedProperty::ScaleY, {{0.0f, 1.0f}});
    };
    auto idle = std::make_shared<engine::AnimationClip>();
    idle->name = base;
    idle->length = 1.0f;
    fullSize(*idle);
    // Two frames at 12 a second last about 0.17 s. The second is the plain sprite, so the muzzle
    // flash does not stay on when the clip ends.
    auto shoot = std::make_shared<engine::AnimationClip>(
        engine::AnimationClip::fromFrames(base + "_shoot", {assets.sprite(base + "_shoot"), assets.sprite(base)}, 12));
    fullSize(*shoot);
    // A reload dips the survivor a little while the hands are busy.
    auto reload = std::make_shared<engine::AnimationClip>();
    reload->name = base + "_reload";
    reload->length = 1.5f;
    // Down to 0.92 in the first 0.3 s, held until 1.2 s, back to full size at 1.5 s. The last key
    // matches the clip's length; if one changes, the other must follow, or the survivor ends the
    // clip at the wrong size.
    reload->addCurve(engine::AnimatedProperty::ScaleX, {{0.0f, 1.0f}, {0.3f, 0.92f}, {1.2f, 0.92f}, {1.5f, 1.0f}});
    reload->addCurve(engine::AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.3f, 0.92f}, {1.2f, 0.92f}, {1.5f, 1.0f}});

    auto c = std::make_shared<engine::AnimatorController>(base);
    int sIdle = c->addState("Idle", idle, true);
    int sShoot = c->addState("Shoot", shoot, false);
    int sReload = c->addState("Reload", reload, false);
    c->setDefaultState(sIdle);
    // A shot fired while the last one is still showing starts the clip again, so quick fire shows
    // each shot.
    c->addAnyStateTransition(sShoot, "Shoot", /*canTransitionToSelf=*/true);
    c->addAnyStateTransition(sReload, "Reload");
    // Shoot and Reload are entered by triggers, but nothing triggers Idle: these exits are the way
    // back to it.
    c->addExitTransition(sShoot, sIdle);
    c->addExitTransition(sReload, sIdle);
    cache[gun] = c;
    return c;
}

engine::TemplatePtr bullet() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"Bullet", [](engine::GameObject& o) {
        o.setTag("bullet");
        o.setLayer(Layers::Bullet);
        auto& body = o.addComponent<engine::Rigidbody>();
        body.setMass(1.0f);
        body.setFixedRotation(true);
        body.setBullet(true);
        body.setInterpolate(true);
        auto& col = o.addComponent<engine::Collider>();
        col.setCircle(0.08f);
        // A trigger reports what it touches without pushing it, so hits are left to
        // BulletController and not to the physics.
        col.setTrigger(true);
        auto& sr = o.addComponent<engine::SpriteRenderer>(content::Library::shared().sprite("bullet"));
        sr.sortingOrder = kOrderBullets;
        o.addComponent<BulletController>();
    }});
    return t;
}

engine::TemplatePtr grenade() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"Grenade", [](engine::GameObject& o) {
        o.setTag("grenade");
        o.setLayer(Layers::Grenade);
        auto& body = o.addComponent<engine::Rigidbody>();
        body.setMass(1.0f);
        body.setLinearDrag(3.0f);
        body.setInterpolate(true);
        body.setAngularDrag(3.0f);
        auto& col = o.addComponent<engine::Collider>();
        // Solid, unlike the bullet: the grenade bounces off what it meets, keeping roughly 0.4 of
        // its speed, while the drag above slows it down.
        col.setCircle(0.15f);
        col.setBounciness(0.4f);
        auto& sr = o.addComponent<engine::SpriteRenderer>(content::Library::shared().sprite("grenade"));
        // Order 10 is below the bodies' 20, so a grenade at the survivor's feet is drawn under
        // him.
        sr.sortingOrder = kOrderItems;
        auto& bomb = o.addComponent<Bomb>();
        bomb.thrownSound = sound(o, "grenade_throw");
        bomb.sound = sound(o, "explosion");
        bomb.explosive = explosion();
        bomb.afterExplosive = scorch();
    }});
    return t;
}

// The order of steps matters here: the Animator must be added before the gun looks it up, and the
// gun must be created before the flashlight to be child 0.
engine::TemplatePtr player() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"Player", [](engine::GameObject& o) {
        engine::Scene& s = o.scene();
        o.setTag("Player");
        o.setLayer(Layers::Player);
        auto& body = o.addComponent<engine::Rigidbody>();
        body.setMass(1.0f);
        body.setFixedRotation(true);  // facing is set by the movement step, not by knocks
        body.setInterpolate(true);    // the camera follows it: no judder at 60 frames a second
        auto& col = o.addComponent<engine::Collider>();
        col.setCircle(0.36f);
        col.setFriction(0.0f);  // slide along walls instead of sticking to them
        auto& sr = o.addComponent<engine::SpriteRenderer>(content::Library::shared().sprite("survivor_pistol"));
        sr.sortingOrder = kOrderBodies;
        auto& walk = o.addComponent<WalkAnimation>();
        // Both arrays share the index of kGuns. The walking frames are appended in the order the
        // content table gives them, which is the order they play in.
        for (int g = 0; g < kGunCount; ++g) {
            walk.standing[g] = content::Library::shared().sprite(kGuns[g].survivorSprite);
            for (auto& f : content::animationFrames(std::string(kGuns[g].survivorSprite) + "_walk"))
                walk.walking[g].push_back(content::Library::shared().sprite(f));
        }
        o.addComponent<engine::Animator>(playerAnimations(0));

        auto& pc = o.addComponent<PlayerController>();
        pc.footStepAudio = sound(o, "footstep_0");
        pc.hurtAudio = sound(o, "hurt");
        pc.levelUpsound = sound(o, "level_up");
        pc.deadSound = sound(o, "death");
        pc.rebornSound = sound(o, "reborn");
        // These come from the cache, so handGun is the very controller the Animator above started
        // with.
        pc.handGun = playerAnimations(0);
        pc.shortGun = playerAnimations(1);
        pc.rifleGun = playerAnimations(2);

        // Child 0: the gun, pointing where the player faces, with both muzzles ahead of it.
        engine::GameObject& gunObject = s.createObject("Gun", &o);
        engine::GameObject& handGunPoint = s.createObject("HandGunPoint", &gunObject);
        // At 0.52 ahead the muzzle is clear of the body's circle of 0.36, even for a bullet of
        // radius 0.08. Being a child of the gun, the point turns with it.
        handGunPoint.setLocalPosition({0.52f, -0.12f});
        engine::GameObject& shortGunPoint = s.createObject("ShortGunPoint", &gunObject);
        shortGunPoint.setLocalPosition({0.66f, -0.12f});
        auto& gun = gunObject.addComponent<Gun>();
        gun.bulletTemplate = bullet();
        gun.bombTemplate = grenade();
        gun.animatorPlayer = o.getComponent<engine::Animator>();
        gun.handGunPoint = handGunPoint;
        // Two points serve three guns: in kGuns just the pistol has fromHandGunPoint set, so the
        // shotgun and the rifle both fire from this one.
        gun.shortGunPoint = shortGunPoint;
        gun.audioGunEmpty = sound(gunObject, "gun_empty");
        gun.audioGunShoot = sound(gunObject, kGuns[0].shotSound);
        gun.audioGunReload = sound(gunObject, kGuns[0].reloadSound);
        gun.audioShotGunShoot = sound(gunObject, kGuns[1].shotSound);
        gun.audioShotGunReload = sound(gunObject, kGuns[1].reloadSound);
        gun.audioRifleGunShoot = sound(gunObject, kGuns[2].shotSound);
        gun.audioRifleGunReload = sound(gunObject, kGuns[2].reloadSound);

        // Child 1: the flashlight, off until the player finds one.
        engine::GameObject& flashlight = s.createObject("Flashlight", &o);
        flashlight.setLocalPosition({0.9f, 0.0f});
        auto& beam = flashlight.addComponent<engine::SpriteRenderer>(content::Library::shared().sprite("flashlight"));
        // One below the bodies, 19, so the beam lies over items on the ground but under the
        // survivor.
        beam.sortingOrder = kOrderBodies - 1;
        flashlight.setActive(false);
    }});
    return t;
}

}  // namespace templates

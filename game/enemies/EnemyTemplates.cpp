/*
 * Builds the enemies and their leftovers in code. Each template wraps a lambda that adds
 * components to the object it is given, and a function-level static keeps the template, so later
 * calls return the same one. zombie() and boss() share zombieAnimations() and both hand blood() to
 * their controller. The field values set here are starting values: the map classes may replace the
 * range and the drops on each copy.
 */
#include "game/enemies/EnemyTemplates.h"

#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentTable.h"
#include "game/enemies/BloodEnemyScript.h"
#include "game/enemies/BossController.h"
#include "game/enemies/FaceTravel.h"
#include "game/enemies/ZombieController.h"
#include "game/enemies/ZombieDieScript.h"
#include "game/world/WorldTemplates.h"

namespace templates {

namespace {

// Sorting orders within the world layer (the survivor and pickups share the same scale).
constexpr int kOrderBlood = 5;
// Remains lie over blood and under standing bodies; the boss uses kOrderBodies + 1 to draw above
// the zombies.
constexpr int kOrderRemains = 6;
constexpr int kOrderBodies = 20;

// Heavy enough that one bullet's push (its velocity × 100000 for a physics step) knocks a
// zombie back a little instead of across the street, and the survivor cannot shove it.
constexpr float kZombieMass = 12000.0f;

// The result serves as the sprite name and as the prefix of the walk and attack frames, so a new
// look needs art named the same way.
const char* lookFor(int health) {
    switch (health) {
        case 2: return "zombie_red";
        case 4: return "zombie_green";
        default: return "zombie_white";
    }
}

// Callers with the same look share one controller, so a change to it after it is built reaches all
// of them. The trigger names must match those that chaseStep() and attack() set.
engine::AnimatorControllerPtr zombieAnimations(const std::string& look) {
    static std::map<std::string, engine::AnimatorControllerPtr> cache;
    if (auto it = cache.find(look); it != cache.end()) return it->second;
    auto& assets = content::Library::shared();
    auto frames = [&](const std::string& prefix) {
        std::vector<engine::SpritePtr> out;
        for (auto& f : content::animationFrames(prefix)) out.push_back(assets.sprite(f));
        return out;
    };
    auto idle = std::make_shared<engine::AnimationClip>(
        engine::AnimationClip::fromFrames(look + "_idle", {assets.sprite(look)}, 1));
    idle->length = 1.0f;
    auto move = std::make_shared<engine::AnimationClip>(engine::AnimationClip::fromFrames(look + "_walk", frames(look + "_walk"), 8));
    auto attack =
        std::make_shared<engine::AnimationClip>(engine::AnimationClip::fromFrames(look + "_attack", frames(look + "_attack"), 10));
    auto c = std::make_shared<engine::AnimatorController>(look);
    int sIdle = c->addState("Idle", idle, true);
    int sMove = c->addState("Move", move, true);
    int sAttack = c->addState("Attack", attack, false);
    c->setDefaultState(sIdle);
    c->addAnyStateTransition(sIdle, "Idle");
    c->addAnyStateTransition(sMove, "Move");
    c->addAnyStateTransition(sAttack, "Attack");
    // Idle and Move are left only through a trigger, while Attack also falls back to Idle by
    // itself. That matters because chaseStep() sends no "Idle" or "Move" while isAttack is set.
    c->addExitTransition(sAttack, sIdle);
    cache[look] = c;
    return c;
}

}  // namespace

engine::TemplatePtr zombie(int health) {
    // Keyed by health and not by look: 3 and 5 both look white but need templates that carry
    // different health.
    static std::map<int, engine::TemplatePtr> cache;
    if (auto it = cache.find(health); it != cache.end()) return it->second;
    const std::string look = lookFor(health);
    // health and look are captured by value because the lambda outlives this call.
    auto t = std::make_shared<engine::Template>(engine::Template{"Zombie", [health, look](engine::GameObject& o) {
        engine::Scene& s = o.scene();
        auto& assets = content::Library::shared();
        o.setTag("enemy");
        auto& body = o.addComponent<engine::Rigidbody>();
        body.setMass(kZombieMass);
        // Contacts must not spin the body; FaceTravel turns the picture instead.
        body.setFixedRotation(true);
        body.setInterpolate(true);
        auto& col = o.addComponent<engine::Collider>();
        // The tougher the kind, the wider and slower it is: health 2 gets radius 0.32 and speed 3,
        // health 4 gets 0.4 and 2, and other values get 0.36 and 2.5.
        col.setCircle(health == 4 ? 0.4f : (health == 2 ? 0.32f : 0.36f));
        col.setFriction(0.0f);
        auto& agent = o.addComponent<engine::NavAgent>();
        agent.speed = health == 2 ? 3.0f : (health == 4 ? 2.0f : 2.5f);
        agent.acceleration = 10.0f;
        agent.setEnabled(false);  // dormant until the player comes near
        // Each zombie groans in one of three voices, by where it stands.
        static int voice = 0;
        // The counter runs on over every zombie built, whatever its health: the first three get
        // voices 0, 1 and 2, and the fourth gets 0 again.
        auto& groan = o.addComponent<engine::AudioSource>(
            assets.sound("zombie_groan_" + std::to_string(voice++ % 3)), 0.3f);
        auto& anim = o.addComponent<engine::Animator>(zombieAnimations(look));

        auto& zc = o.addComponent<ZombieController>();
        // Must be in place before onStart(), which picks the tint from it.
        zc.health = health;
        zc.animator = anim;
        zc.audio = groan;
        zc.bloodTemplate = blood();
        o.addComponent<FaceTravel>();

        // Has to be the first child: FaceTravel turns child 0 and ZombieController tints it.
        engine::GameObject& picture = s.createObject("Look", &o);
        auto& sr = picture.addComponent<engine::SpriteRenderer>(assets.sprite(look));
        sr.sortingOrder = kOrderBodies;
    }});
    cache[health] = t;
    return t;
}

engine::TemplatePtr boss() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"Boss", [](engine::GameObject& o) {
        engine::Scene& s = o.scene();
        auto& assets = content::Library::shared();
        o.setName("Boss");
        o.setTag("enemy");
        auto& body = o.addComponent<engine::Rigidbody>();
        // 48000 in all, so the same bullet push changes the boss's speed a quarter as much as a
        // zombie's.
        body.setMass(kZombieMass * 4);
        body.setFixedRotation(true);
        body.setInterpolate(true);
        auto& solid = o.addComponent<engine::Collider>();
        solid.setCircle(0.8f);
        solid.setFriction(0.0f);
        // Reaches 0.45 beyond the solid circle, so the attack starts before the bodies touch. It
        // must stay a trigger, since the boss hears the player through onTriggerStay() and
        // onTriggerEnd().
        auto& zone = o.addComponent<engine::Collider>();
        zone.setCircle(1.25f);
        zone.setTrigger(true);
        auto& agent = o.addComponent<engine::NavAgent>();
        agent.speed = 2.4f;
        agent.acceleration = 8.0f;
        agent.clearance = kBossClearance;  // wider than a zombie: its own grid keeps it out of narrow gaps
        // active() does not turn the agent on; chaseStep() does, once the player is in range.
        agent.setEnabled(false);
        auto& roar = o.addComponent<engine::AudioSource>(assets.sound("boss_roar"), 0.6f);
        auto& anim = o.addComponent<engine::Animator>(zombieAnimations("boss"));

        auto& bc = o.addComponent<BossController>();
        bc.animator = anim;
        bc.sound = roar;
        bc.bloodTemplate = blood();
        // Replaces the class default of 10 and is what the map class falls back on when a map
        // gives no activeRange.
        bc.activeRange = 14.0f;
        // The last entry never drops: coins fill that place.
        bc.items = {pickup("money"), pickup("money"), pickup("restore_ammo"), pickup("restore_hp"), pickup("money")};
        o.addComponent<FaceTravel>();

        // Child 0 again, for FaceTravel. No tint is applied to the boss's sprite.
        engine::GameObject& picture = s.createObject("Look", &o);
        auto& sr = picture.addComponent<engine::SpriteRenderer>(assets.sprite("boss"));
        sr.sortingOrder = kOrderBodies + 1;
    }});
    return t;
}

engine::TemplatePtr blood() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"Blood", [](engine::GameObject& o) {
        auto& assets = content::Library::shared();
        o.setTag("blood");  // for reports only: nothing finds splats
        // Every splat comes with the wet thud of the hit that made it.
        auto& thud = o.addComponent<engine::AudioSource>(assets.sound("hit"), 0.5f);
        // The sound belongs to the splat, so whoever copies this template needs no sound call of
        // its own; a fatal hit makes two splats and two thuds.
        thud.playOnLoad = true;
        auto& sr = o.addComponent<engine::SpriteRenderer>(assets.sprite("blood_0"));
        sr.sortingOrder = kOrderBlood;
        auto& b = o.addComponent<BloodEnemyScript>();
        for (auto& f : content::animationFrames("blood")) b.images.push_back(assets.sprite(f));
    }});
    return t;
}

// One template serves all kinds: neither health nor look comes in, so the remains look the same
// whoever died.
engine::TemplatePtr zombieRemains() {
    static auto t = std::make_shared<engine::Template>(engine::Template{"ZombieRemains", [](engine::GameObject& o) {
        auto& sr = o.addComponent<engine::SpriteRenderer>(content::Library::shared().sprite("zombie_dead"));
        sr.sortingOrder = kOrderRemains;
        o.addComponent<ZombieDieScript>();
    }});
    return t;
}

}  // namespace templates

#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/enemies/Chase.h"

// The zombie boss of the last mission. Hidden (object and health bar) from its first frame
// until active(); then it behaves like a large zombie that attacks while the player is inside
// its trigger zone. Every hit bleeds and may drop a pickup; at 0 it finishes the mission
// through the object named "MissionController", then counts one kill and 100 experience.
//
// The object is named "Boss", tagged "enemy", and needs a Rigidbody, a NavAgent, the chase
// sound, a solid collider and a trigger collider (the attack zone).
class BossController final : public Chase<BossController> {
public:
    int health = 100;                       // set to max_health when loaded
    const int max_health = 100;
    engine::Vec2 lastPosition;
    engine::ComponentRef<engine::Animator> animator;  // without it the physics step does nothing
    engine::ObjectRef player;
    engine::TemplatePtr bloodTemplate;      // optional; hit drops need it too
    engine::NavAgent* agent = nullptr;
    bool isAttack = false;                  // the player is inside the attack zone
    engine::Rigidbody* rig2D = nullptr;
    bool isDead = false;
    engine::ComponentRef<engine::AudioSource> sound;  // the chase sound; required
    float activeRange = 10.0f;
    std::vector<engine::TemplatePtr> items; // one may drop on every hit
    engine::ObjectRef healthBar;            // an object holding a Slider; required

    static constexpr int kExperience = 100;

    void onLoad() override;
    void onStart() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerEnd(engine::Collider& other) override;

    // Shows the boss and its health bar.
    void active();
    void hurt(int damage) override;
    void updateHealthBar();
    engine::ComponentRef<engine::AudioSource>& chaseSound() { return sound; }
};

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

// An ordinary zombie. It lies dormant until the player comes closer than `activeRange`
// while KEY::isAllEnemyActive holds, then chases with its NavAgent and groans; it plays
// "Attack" while it touches the player. Bullets and blasts hurt it; at 0 health it bleeds
// twice, may drop one entry of `items`, and counts the kill and one experience point. It
// never hurts the player itself: the player's contact handler does.
//
// The object needs a Rigidbody, a NavAgent (its target the player) and the chase sound;
// child 0 draws its sprite, which is tinted by the starting health.
class ZombieController final : public Chase<ZombieController> {
public:
    int health = 3;                 // remaining; the value before the first frame picks the tint
    engine::Vec2 lastPosition;      // the position at the end of the previous physics step
    engine::ComponentRef<engine::Animator> animator;  // without it the physics step does nothing
    engine::ObjectRef player;       // the object tagged "Player", found before the first frame
    engine::TemplatePtr bloodTemplate;  // copied on every hit and at death; optional
    engine::NavAgent* agent = nullptr;
    bool isAttack = false;          // touching the player
    engine::Rigidbody* rig2D = nullptr;
    bool isDead = false;
    engine::ComponentRef<engine::AudioSource> audio;  // the chase sound; required
    float activeRange = 10.0f;      // world units: wakes when the player is closer
    std::vector<engine::TemplatePtr> items;  // drop table; one entry may drop at death

    static constexpr int kExperience = 1;

    void onStart() override;
    void onContactStay(engine::Contact& contact) override;
    void onContactEnd(engine::Contact& contact) override;

    // Takes `damage` off `health`; the first time it reaches 0 the zombie dies.
    void hurt(int damage) override;
    engine::ComponentRef<engine::AudioSource>& chaseSound() { return audio; }
};

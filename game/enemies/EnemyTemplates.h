#pragma once

#include "engine/core/Scene.h"

// The zombie and its leftovers. Copy a template with Scene::instantiate, then set the
// scene-set fields on the copy's components before its first frame (that is, in the same
// hook or builder that copied it):
//
//   GameObject& z = scene.instantiate(*templates::zombie(4), at);
//   auto* zc = z.getComponent<ZombieController>();
//   zc->activeRange = 8.0f;                          // wake-up distance
//   zc->items = {templates::pickup("money"), ...};   // drop table (last entry never drops)
//
// The zombie finds the player (tag "Player") itself and points its NavAgent at it.
namespace templates {

// A zombie of one kind by starting health: 2 red (quick and thin), 3 white, 4 green
// (armoured). Tag "enemy"; body, solid collider, NavAgent (off until it wakes), chase sound,
// animations "Idle", "Move", "Attack" and the sprite on child 0; ZombieController with that
// `health` and the blood splat as `bloodTemplate`. Any other health gets the white look
// and keeps its sprite untinted.
engine::TemplatePtr zombie(int health = 3);
// The zombie boss, named "Boss" and tagged "enemy": a large body, a solid collider and a
// wider trigger (its attack zone), a NavAgent that keeps its own wider clearance from walls,
// the roar as its chase sound, animations "Idle", "Move", "Attack", the sprite on child 0,
// and BossController with the blood splat and a drop table. The scene must set `healthBar`
// before its first frame to an object holding a Slider (the mission HUD's addBossBar):
//
//   GameObject& b = scene.instantiate(*templates::boss(), at);
//   b.getComponent<BossController>()->healthBar = addBossBar(scene, hudCanvas);
engine::TemplatePtr boss();
// World units the boss's agent keeps from walls (its body's radius and a little more).
inline constexpr float kBossClearance = 0.85f;
// A blood splat (BloodEnemyScript with the four splat images).
engine::TemplatePtr blood();
// A dead zombie lying on the ground (ZombieDieScript).
engine::TemplatePtr zombieRemains();

}  // namespace templates

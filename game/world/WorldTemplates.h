#pragma once

#include <string>

#include "engine/core/Scene.h"

// The world's objects: pickups, crates, fuel cans and what explosions leave. Copy a template
// with Scene::instantiate, then set the scene-set fields on the copy's components before its
// first frame (in the same hook or builder that copied it), for example
//
//   GameObject& c = scene.instantiate(*templates::crate(), at);
//   auto* box = c.getComponent<BoxScript>();
//   box->health = 3;                                    // default 2
//   box->items = {templates::pickup("money"), templates::pickup("restore_hp")};
//
//   GameObject& f = scene.instantiate(*templates::fuelCan(), at);
//   auto* can = f.getComponent<FuelCanScript>();
//   can->maxHealth = 6;                                 // default 3
//   can->rangeExplosive = 4.0f;                         // default 5
//   can->explosiveDamage = 3;                           // default 5
namespace templates {

// A pickup with ItemScript and its sound, tagged `tag`: one of "money", "restore_hp",
// "restore_ammo", "snow", "bomb_item". Bullets fly over it.
engine::TemplatePtr pickup(const std::string& tag);

// A supply crate, tag "box", BoxScript with health 2. Full: one of coins, health,
// ammunition, freeze or grenade. Empty (`isEmpty`): always entry 1, a heap of planks. All
// crates of a scene share one break sound, on an object of its own ("CrateSounds"), which
// the first crate copied in makes.
engine::TemplatePtr crate();
engine::TemplatePtr emptyCrate();
// The planks an empty crate leaves (they lie 30 s and blink out).
engine::TemplatePtr crateDebris();

// A fuel can, tag "explosive": FuelCanScript (health 3, range 5, damage 5), its explosion
// sound, the burnt-can sprite and canBlast() as the blast object. Bullets and blasts reach it.
engine::TemplatePtr fuelCan();
// What a can leaves where it bursts: a scorch mark (lies 30 s, blinks out) under the
// animated explosion (child 0, gone after 0.8 s).
engine::TemplatePtr canBlast();

// The animated explosion: eight frames in 0.8 s, then gone (ExplosionScript).
engine::TemplatePtr explosion();
// A scorch mark on the ground (AutoDestroyObj).
engine::TemplatePtr scorch();

}  // namespace templates

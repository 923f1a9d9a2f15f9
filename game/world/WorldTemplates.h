#pragma once

#include <string>

#include "engine/core/Scene.h"

// The world's objects: pickups, crates, fuel cans and what explosions leave. Copy a template
// with Scene::instantiate, then set the scene-set fields on the copy's components before its
// first frame (in the same hook or builder that copied it), for example
//
//   GameObject& c = scene.instantiate(*templates::crate(), at);
//   auto* box = c.getComponent<BoxScript>();
//   box->health = 3;
//   box->items = {templates::pickup("money"), templates::pickup("restore_hp")};
namespace templates {

// A pickup with ItemScript and its sound, tagged `tag`: one of "money", "restore_hp",
// "restore_ammo", "snow", "bomb_item". Bullets fly over it.
engine::TemplatePtr pickup(const std::string& tag);

}  // namespace templates

#pragma once

#include "engine/core/Scene.h"
#include "engine/render/AnimatorController.h"

// The objects the game copies during play, and the player it places in each mission.
namespace templates {

// Tag "bullet": a small fast trigger that BulletController ends.
engine::TemplatePtr bullet();
// A thrown grenade: rolls to a stop where it lands and bursts 2 s after the throw (Bomb).
engine::TemplatePtr grenade();
// The survivor, tag "Player": body, sprite, animations with the three guns, PlayerController,
// the gun object (child 0, with both muzzles) and the flashlight (child 1, inactive). The
// scene links the gun to its ammunition label and camera after copying it.
engine::TemplatePtr player();

// The player's animations with one gun (0 pistol, 1 shotgun, 2 rifle), each with the triggers
// "Shoot" and "Reload".
engine::AnimatorControllerPtr playerAnimations(int gun);

}  // namespace templates

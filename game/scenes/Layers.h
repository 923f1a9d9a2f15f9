#pragma once

#include "engine/physics/Physics.h"

// Physics layers of the game's objects.
namespace Layers {
inline constexpr int Default = 0;
// Bullets fly through what lies here, and blasts do not reach it.
inline constexpr int PassThrough = engine::Physics::kPassThroughLayer;
inline constexpr int Bullet = 8;
inline constexpr int Player = 9;
inline constexpr int Grenade = 10;
// Touched by the survivor only: a finish zone must not see zombies, pickups or grenades.
inline constexpr int PlayerOnly = 11;
}  // namespace Layers

// Which layers meet: bullets never touch each other (a shotgun's pellets start on one
// point), the player who fired them, or a grenade in flight.
void configureLayers(engine::Engine& engine);

#pragma once

namespace engine {
class TiledClassRegistry;
}

// The map classes of the world objects: "crate" (`isEmpty`, `health`, `drops`), "fuel_can"
// (`maxHealth`, `rangeExplosive` in world units, `explosiveDamage`), and one per pickup,
// named by its tag ("money", "restore_hp", "restore_ammo", "snow", "bomb_item").
class WorldMapClasses {
public:
    WorldMapClasses() = delete;
    static void add(engine::TiledClassRegistry& registry);
};

#pragma once

namespace engine {
class TiledClassRegistry;
}

// The map classes of the enemies: "zombie" with `health` (2 red, 3 white, 4 green),
// `activeRange` (world units) and `drops` (pickup tags, comma-separated; the last is never
// drawn); "boss" with `activeRange` and `drops`, hidden until the mission calls active(), its
// health bar on the HUD.
class EnemyMapClasses {
public:
    EnemyMapClasses() = delete;
    static void add(engine::TiledClassRegistry& registry);
};

#pragma once

namespace engine {
class GameObject;
class Scene;
class TiledClassRegistry;
}

// The map classes of the enemies: "zombie" with `health` (2 red, 3 white, 4 green),
// `activeRange` (world units) and `drops` (pickup tags, comma-separated; the last is never
// drawn); "boss" with `activeRange` and `drops`, hidden until the mission calls active(), its
// health bar on the HUD.
class EnemyMapClasses {
public:
    EnemyMapClasses() = delete;
    // Builds the boss's health bar on a canvas (the scene builders own the interface look).
    using BarMaker = engine::GameObject& (*)(engine::Scene&, engine::GameObject& canvas);
    static void add(engine::TiledClassRegistry& registry, BarMaker bossBar);
};

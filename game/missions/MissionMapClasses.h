#pragma once

namespace engine {
class TiledClassRegistry;
}

// The map classes of the missions: "mission_controller" (`quest`, `safeZone`), "safe_zone",
// "finish_zone" (`killZombies`), "key", "gate", "flashlight", "wall_search_light", "darkness"
// (a rectangle drawn dark but round the survivor), "zone" (a place only a goal points to). They link
// to the scaffold's objects by name: "questDialog", "txtQuest", and the fade overlay (tag
// "fade_animation"), so the scaffold is built before the map's objects.
class MissionMapClasses {
public:
    MissionMapClasses() = delete;
    static void add(engine::TiledClassRegistry& registry);
};

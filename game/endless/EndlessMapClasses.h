#pragma once

namespace engine {
class TiledClassRegistry;
}

// The map class of the endless night: "spawn", a point where its waves come in. It takes no
// properties. A mission builds nothing for it; the endless night's controller (the object
// named "EndlessController", built before the map) gathers the points.
class EndlessMapClasses {
public:
    EndlessMapClasses() = delete;
    static void add(engine::TiledClassRegistry& registry);
};

#include "game/world/WorldMapClasses.h"

#include "engine/tiled/TiledObjectBuilder.h"
#include "game/world/MapDrops.h"
#include "game/world/WorldTemplates.h"

void WorldMapClasses::add(engine::TiledClassRegistry& r) {
    for (const std::string& tag : MapDrops::tags())
        r.add({tag, {}, [tag](engine::TiledObjectBuild& b) -> engine::GameObject* {
                   return &b.scene().instantiate(*templates::pickup(tag), b.position(), 0.0f);
               }});
}

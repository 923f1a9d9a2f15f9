/*
 * Registers the map class "spawn", whose builder creates no object but adds its position to the
 * EndlessController found in the scene; without that controller the point is dropped.
 */
#include "game/endless/EndlessMapClasses.h"

#include "engine/core/GameObject.h"
#include "engine/tiled/TiledObjectBuilder.h"
#include "game/endless/EndlessController.h"

void EndlessMapClasses::add(engine::TiledClassRegistry& r) {
    r.add({"spawn", {}, [](engine::TiledObjectBuild& b) -> engine::GameObject* {
               if (engine::GameObject* o = b.scene().find("EndlessController"))
                   if (auto* c = o->getComponent<EndlessController>()) c->spawnPoints.push_back(b.position());
               return nullptr;
           }});
}

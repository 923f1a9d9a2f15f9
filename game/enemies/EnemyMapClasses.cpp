#include "game/enemies/EnemyMapClasses.h"

#include "engine/tiled/TiledObjectBuilder.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/ZombieController.h"
#include "game/world/MapDrops.h"

void EnemyMapClasses::add(engine::TiledClassRegistry& r) {
    using Type = engine::TiledProperty::Type;
    r.add({"zombie",
           {{"health", Type::Int, false, 1}, {"activeRange", Type::Float, false, 0}, {"drops", Type::String}},
           [](engine::TiledObjectBuild& b) -> engine::GameObject* {
               engine::GameObject& z =
                   b.scene().instantiate(*templates::zombie(b.integer("health", 3)), b.position(), b.rotation());
               auto* zc = z.getComponent<ZombieController>();
               zc->activeRange = b.number("activeRange", 10.0f);
               zc->items = MapDrops::parse(b, "drops");
               return &z;
           },
           [](engine::TiledObjectBuild& b) { MapDrops::parse(b, "drops"); }});
}

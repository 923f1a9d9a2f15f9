#include "game/enemies/EnemyMapClasses.h"

#include "engine/tiled/TiledObjectBuilder.h"
#include "engine/ui/Canvas.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/ZombieController.h"
#include "game/world/MapDrops.h"

namespace {

// World units: farther than the largest map reaches, so any range an author means fits.
constexpr double kMaxActiveRange = 10000;

}  // namespace

void EnemyMapClasses::add(engine::TiledClassRegistry& r, BarMaker bossBar) {
    using Type = engine::TiledProperty::Type;
    r.add({"zombie",
           {{"health", Type::Int, false, 1}, {"activeRange", Type::Float, false, 0, {}, kMaxActiveRange}, {"drops", Type::String}},
           [](engine::TiledObjectBuild& b) -> engine::GameObject* {
               engine::GameObject& z =
                   b.scene().instantiate(*templates::zombie(b.integer("health", 3)), b.position(), b.rotation());
               auto* zc = z.getComponent<ZombieController>();
               zc->activeRange = b.number("activeRange", 10.0f);
               zc->items = MapDrops::parse(b, "drops");
               return &z;
           },
           [](engine::TiledObjectBuild& b) { MapDrops::parse(b, "drops"); }});
    // The boss waits hidden until the mission's ending object calls active(); its health
    // bar joins the mission's HUD (a canvas of its own without one).
    r.add({"boss",
           {{"activeRange", Type::Float, false, 0, {}, kMaxActiveRange}, {"drops", Type::String}},
           [bossBar](engine::TiledObjectBuild& b) -> engine::GameObject* {
               engine::Scene& s = b.scene();
               engine::GameObject& o = s.instantiate(*templates::boss(), b.position(), b.rotation());
               auto* bc = o.getComponent<BossController>();
               bc->activeRange = b.number("activeRange", bc->activeRange);
               if (b.has("drops")) bc->items = MapDrops::parse(b, "drops");
               engine::GameObject* hud = s.find("HUD");
               if (!hud) {
                   hud = &s.createObject("BossHUD");
                   hud->addComponent<engine::ui::Canvas>();
               }
               bc->healthBar = bossBar(s, *hud);
               return &o;
           },
           [](engine::TiledObjectBuild& b) { MapDrops::parse(b, "drops"); }});
}

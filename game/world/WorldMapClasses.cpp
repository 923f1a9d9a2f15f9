/*
 * Tells the map loader how to build each world object. Each builder copies a template and then
 * overrides fields on the copy, keeping the template's value where the map gives none. Crates also
 * register a function that parses the drops only to report errors and discards the result.
 */
#include "game/world/WorldMapClasses.h"

#include "engine/tiled/TiledObjectBuilder.h"
#include "game/world/BoxScript.h"
#include "game/world/FuelCanScript.h"
#include "game/world/MapDrops.h"
#include "game/world/WorldTemplates.h"

void WorldMapClasses::add(engine::TiledClassRegistry& r) {
    using Type = engine::TiledProperty::Type;
    r.add({"crate",
           {{"isEmpty", Type::Bool}, {"health", Type::Int, false, 1}, {"drops", Type::String}},
           [](engine::TiledObjectBuild& b) -> engine::GameObject* {
               const bool empty = b.flag("isEmpty", false);
               engine::GameObject& c =
                   b.scene().instantiate(*(empty ? templates::emptyCrate() : templates::crate()), b.position(), b.rotation());
               // Not checked for null: both crate templates add a BoxScript.
               auto* box = c.getComponent<BoxScript>();
               box->isEmpty = empty;
               if (b.has("health")) box->health = b.integer("health", box->health);
               // Replaces the whole table, and BoxScript's rules still apply: "money, snow" gives
               // money from a full crate and snow from an empty one.
               if (b.has("drops")) box->items = MapDrops::parse(b, "drops");
               return &c;
           },
           [](engine::TiledObjectBuild& b) { MapDrops::parse(b, "drops"); }});
    r.add({"fuel_can",
           {{"maxHealth", Type::Int, false, 1}, {"rangeExplosive", Type::Float, false, 0},
            {"explosiveDamage", Type::Int, false, 0}},
           [](engine::TiledObjectBuild& b) -> engine::GameObject* {
               engine::GameObject& f = b.scene().instantiate(*templates::fuelCan(), b.position(), b.rotation());
               auto* can = f.getComponent<FuelCanScript>();
               // Set maxHealth, not health: FuelCanScript::onStart overwrites health with it.
               can->maxHealth = b.integer("maxHealth", can->maxHealth);
               can->rangeExplosive = b.number("rangeExplosive", can->rangeExplosive);
               can->explosiveDamage = b.integer("explosiveDamage", can->explosiveDamage);
               return &f;
           }});
    // The pickup classes come from the same list that checks drops, so a new tag there becomes a
    // map class too. Each builder keeps its own copy of the tag.
    for (const std::string& tag : MapDrops::tags())
        r.add({tag, {}, [tag](engine::TiledObjectBuild& b) -> engine::GameObject* {
                   return &b.scene().instantiate(*templates::pickup(tag), b.position(), 0.0f);
               }});
}

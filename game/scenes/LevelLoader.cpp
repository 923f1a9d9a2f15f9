/*
 * Turns a Tiled map file into a playable level in two stages. read() loads the file, compares its
 * tileset with the game's, checks properties, objects and mission rules, and returns a map only if
 * it reported nothing. build() then makes tile layers, wall colliders and objects in a scene, and
 * checkPlacement uses the colliders that came out to find bodies in walls or on each other. Both
 * stages append to the caller's error list and judge by its growth, so older entries do no harm.
 * build() takes the first tileset without asking, so it needs a map that passed read().
 */
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MissionHud.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Quote.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TileMap.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/audio/KillSound.h"
#include "game/audio/WallHitSound.h"
#include "game/content/ContentTable.h"
#include "game/hud/HudLayout.h"
#include "game/hud/Minimap.h"
#include "game/endless/EndlessMapClasses.h"
#include "game/enemies/EnemyMapClasses.h"
#include "game/missions/MissionGoals.h"
#include "game/missions/MissionMapClasses.h"
#include "game/player/CameraBounds.h"
#include "game/scenes/Layers.h"
#include "game/world/WorldMapClasses.h"
#include "game/state/KEY.h"

namespace {

// The fewest zombies checkRules accepts for mission 4; maps of other names have no lower limit.
constexpr int kMission4Zombies = 85;

// What a map may hold and still play at 60 frames a second, with room to draw: bench/map_limits
// times every body awake and crowding the survivor (README, "Levels").
constexpr int kMaxBodies = 2000;
// Given to the file reader as a limit, so it applies before anything is built. kMaxBodies is
// counted later, in checkPlacement, from the objects that turned out to have a Rigidbody.
constexpr int kMaxObjects = 4000;

std::string layerPlace(const engine::TiledMap& map, const engine::TiledLayer& l) {
    return engine::quotedPath(map.path) + ": layer " + std::to_string(l.id) + " \"" + l.name + "\"";
}

// Whether the tile under a point (in tiles from the map's top-left) is solid on any tile layer.
bool solidAt(const engine::TiledMap& map, double tx, double ty) {
    // A point off the map counts as solid, so a spawn point out there is refused like one in a
    // wall. The test also prepares the lines below: the tileset list is not empty, and the
    // coordinates are not negative, so the cast rounds down (3.7 gives column 3).
    if (map.tilesets.empty() || tx < 0 || ty < 0 || tx >= map.width || ty >= map.height) return true;
    const int x = static_cast<int>(tx), y = static_cast<int>(ty);
    for (const auto& l : map.layers) {
        // A shifted layer's cells do not line up with the map's, so the point cannot be looked up
        // in it by column and row.
        if (l.kind != engine::TiledLayer::Kind::Tiles || l.offsetX != 0 || l.offsetY != 0) continue;
        // A layer may be smaller than the map; beyond its edge it has nothing solid.
        if (x >= l.width || y >= l.height) continue;
        int local = 0;
        if (!map.tilesetFor(l.gid(x, y), &local)) continue;
        const auto* t = map.tilesets.front().tile(local);
        const auto* p = t ? t->properties.find("solid") : nullptr;
        // A bool property's value is read through `integer`. One solid layer is enough, whatever
        // lies above or below it.
        if (p && p->integer != 0) return true;
    }
    return false;
}

}  // namespace

const engine::TiledClassRegistry& LevelLoader::registry() {
    // Made once, on the first call. read() checks objects against this registry and build() makes
    // them from it, so a class added here is known to both.
    static const engine::TiledClassRegistry r = [] {
        engine::TiledClassRegistry reg;
        // Where the survivor starts: the scaffold's player moves here.
        reg.add({"player_start", {}, [](engine::TiledObjectBuild& b) -> engine::GameObject* {
                     // Makes no object of its own: the player must be in the scene before the map
                     // is built, which is why the scaffold comes first. Without one the result is
                     // null.
                     engine::GameObject* player = b.scene().findWithTag("Player");
                     if (player) player->setPosition(b.position());
                     return player;
                 }});
        EnemyMapClasses::add(reg, addBossBar);
        WorldMapClasses::add(reg);
        MissionMapClasses::add(reg);
        EndlessMapClasses::add(reg);
        // Any object may be a goal the arrow and the minimap point to.
        reg.addSharedProperty({"goal", engine::TiledProperty::Type::String}, [](engine::TiledObjectBuild& b) {
            // The parsed rule is dropped, as only the error matters here. build() parses the text
            // again once there is an object for the goal to point to.
            std::string why;
            if (!GoalRule::parse(b.text("goal"), why)) b.error("property \"goal\": " + why);
        });
        return reg;
    }();
    return r;
}

// Takes the mission from the file name alone: "levels/mission3.tmj" gives 3, while "mission5.tmj",
// "mission12.tmj" and "arena.tmj" give 0, which leaves out the rules for single missions in
// checkRules.
int LevelLoader::missionOf(const std::string& path) {
    const std::string stem = std::filesystem::path(path).stem().string();
    // The length is tested first, so stem[7] is there to be read.
    if (stem.size() == 8 && stem.rfind("mission", 0) == 0 && stem[7] >= '1' && stem[7] <= '4') return stem[7] - '0';
    return 0;
}

namespace {
// The one copy that getter and setter share. Being local to a function, it is ready at its first
// use, even if that comes from another file's static initialisation.
std::string& assetDirectoryInUse() {
    static std::string dir = DEADTOWN_ASSET_DIR;
    return dir;
}
}  // namespace

const std::string& LevelLoader::assetDirectory() { return assetDirectoryInUse(); }

// Affects paths made from now on; strings already built from the old directory keep it. A
// reference held from assetDirectory() sees the new value.
void LevelLoader::setAssetDirectory(std::string directory) { assetDirectoryInUse() = std::move(directory); }

// Falls back to the file name without its extension when the "name" property is missing, is not a
// string or is empty.
std::string LevelLoader::displayName(const engine::TiledMap& map) {
    const engine::TiledProperty* p = map.properties.find("name");
    if (p && p->type == engine::TiledProperty::Type::String && !p->text.empty()) return p->text;
    return std::filesystem::path(map.path).stem().string();
}

// The number is not checked against a range. For 1 to 4, missionOf() turns the path back into the
// same number.
std::string LevelLoader::missionPath(int mission) {
    return assetDirectory() + "/levels/mission" + std::to_string(mission) + ".tmj";
}

// Goes on after most errors, so that a map's author sees them together instead of one for each
// try. Only a file that cannot be loaded ends it early, since there is nothing to check then.
std::optional<engine::TiledMap> LevelLoader::read(const std::string& path, std::vector<std::string>& errors,
                                                  const engine::TiledFileReader& reader) {
    // The list may already hold errors from the caller, so success is judged by growth and not by
    // emptiness.
    const size_t before = errors.size();
    // A map, the game's own or a player's, may name files beside it or the game's assets only.
    engine::TiledLimits limits;
    limits.referenceFolders = {assetDirectory()};
    limits.maxObjects = kMaxObjects;
    auto map = engine::loadTiledMap(path, errors, reader, limits);
    if (!map) return std::nullopt;
    // The game draws from its own tileset: the map's must list the same tiles in the same order.
    const auto& tiles = content::tileTable();
    if (map->tilesets.size() != 1) {
        errors.push_back(engine::quotedPath(path) + ": has " + std::to_string(map->tilesets.size()) +
                         " tilesets; a mission uses exactly one, the game's tileset.tsj");
    } else {
        const engine::TiledTileset& ts = map->tilesets[0];
        const std::string where = engine::quotedPath(path) + ": tileset \"" + ts.source + "\"";
        if (ts.firstGid != 1) errors.push_back(where + ": must start at id 1");
        // Comparing the counts first keeps tiles[i] in range in the loop below.
        if (ts.tileCount != static_cast<int>(tiles.size())) {
            errors.push_back(where + ": has " + std::to_string(ts.tileCount) + " tiles, the game " +
                             std::to_string(tiles.size()) + "; export the tileset again (tools/export_content)");
        } else {
            for (int i = 0; i < ts.tileCount; ++i) {
                const auto* t = ts.tile(i);
                if (!t || t->type != tiles[i].name) {
                    errors.push_back(where + ": tile " + std::to_string(i) + " is \"" + (t ? t->type : "") +
                                     "\", the game's is \"" + tiles[i].name + "\"; export the tileset again");
                    // One tile inserted or removed shifts those after it, so the first difference
                    // is told and the rest skipped.
                    break;
                }
                // Must be present even on tiles one can walk on. Later code reads only the
                // `integer` of this property and takes a missing one as not solid, so a tile
                // without it would quietly become open ground.
                const engine::TiledProperty* solid = t->properties.find("solid");
                if (!solid || solid->type != engine::TiledProperty::Type::Bool)
                    errors.push_back(where + ": tile " + std::to_string(i) + " has no bool property \"solid\"");
            }
        }
    }
    // Skipped without a tileset, as front() needs one; that case has been reported above.
    if (!map->tilesets.empty() && (map->tileWidth != map->tilesets.front().tileWidth || map->tileHeight != map->tilesets.front().tileHeight))
        errors.push_back(engine::quotedPath(path) + ": map tiles of " + std::to_string(map->tileWidth) + " x " +
                         std::to_string(map->tileHeight) + " pixels do not match the tileset's");
    // Layer properties the game knows.
    for (const auto& l : map->layers) {
        for (const auto& p : l.properties.items) {
            // Accepted on tile layers only; on another kind of layer the same name falls through
            // to the error below.
            if (l.kind == engine::TiledLayer::Kind::Tiles && p.name == "lowBarrier") {
                if (p.type != engine::TiledProperty::Type::Bool)
                    errors.push_back(layerPlace(*map, l) + ": property \"lowBarrier\" must be a bool");
            } else {
                // Unknown names are errors so that a slip is noticed: "lowBarier" would otherwise
                // be ignored and the layer built as full walls.
                errors.push_back(layerPlace(*map, l) + ": has the property \"" + p.name +
                                 "\", which the game does not know (tile layers take \"lowBarrier\")");
            }
        }
    }
    for (const auto& p : map->properties.items) {
        if (p.name == "name") {
            if (p.type != engine::TiledProperty::Type::String)
                errors.push_back(engine::quotedPath(path) + ": the map property \"name\" must be a string");
        } else {
            errors.push_back(engine::quotedPath(path) + ": has the map property \"" + p.name +
                             "\", which the game does not know (a map takes \"name\")");
        }
    }
    // Reached even when the tileset was refused; checkRules can take that, because solidAt answers
    // before touching an empty tileset list.
    engine::checkTiledObjects(*map, registry(), errors);
    checkRules(*map, missionOf(path), errors);
    if (errors.size() != before) return std::nullopt;
    return map;
}

// Checks what takes the whole map to know: how many objects of a class there are, and whether kill
// targets can be reached. The first rules hold for maps in general, those at the end only for
// missions 1 and 4. It returns nothing; the caller compares the size of the error list.
void LevelLoader::checkRules(const engine::TiledMap& map, int mission, std::vector<std::string>& errors) {
    int starts = 0, zombies = 0;
    std::vector<const engine::TiledObject*> finishes, controllers;
    for (const auto& l : map.layers)
        for (const auto& o : l.objects) {
            if (o.type == "player_start") ++starts;
            if (o.type == "zombie") ++zombies;
            // These pointers lead into the map's own layers, which stay unchanged while this runs.
            if (o.type == "finish_zone") finishes.push_back(&o);
            if (o.type == "mission_controller") controllers.push_back(&o);
        }
    // A spawn point inside a wall would bring zombies out stuck in it.
    for (const auto& l : map.layers)
        for (const auto& o : l.objects)
            if (o.type == "spawn" && solidAt(map, o.x / map.tileWidth, o.y / map.tileHeight))
                errors.push_back(engine::tiledObjectPlace(map, o) + ": a spawn point inside a wall; move it onto open ground");
    if (starts != 1)
        errors.push_back(engine::quotedPath(map.path) + ": has " + std::to_string(starts) + " player_start objects; a map needs exactly one");
    if (controllers.size() > 1) errors.push_back(engine::quotedPath(map.path) + ": has more than one mission_controller");
    // A missing property reads as 0, meaning no kills asked for, so a controller without "quest"
    // and a zone without "killZombies" agree.
    auto target = [](const engine::TiledObject& o, const char* name) {
        const engine::TiledProperty* p = o.properties.find(name);
        return p ? static_cast<int>(p->integer) : 0;
    };
    // Only "zombie" objects placed in the file are counted, not a boss or a spawn point. With 10
    // placed, a target of 10 passes and 11 is reported.
    auto tooMany = [&](const engine::TiledObject& o, const char* name) {
        const int t = target(o, name);
        if (t > zombies)
            errors.push_back(engine::tiledObjectPlace(map, o) + ": \"" + name + "\" asks for " + std::to_string(t) +
                             " kills, but the map places only " + std::to_string(zombies) + " zombies");
    };
    for (auto* f : finishes) tooMany(*f, "killZombies");
    for (const auto& l : map.layers)
        for (const auto& o : l.objects) {
            const engine::TiledProperty* g = o.properties.find("goal");
            std::string why;
            const auto rule = g ? GoalRule::parse(g->text, why) : std::nullopt;
            // Objects without a goal, goals that do not parse and goals with another ending are
            // passed over; only these two kinds have their kill count compared.
            if (!rule || (rule->ends != GoalRule::Ends::Kills && rule->ends != GoalRule::Ends::Never)) continue;
            if (rule->kills > zombies)
                errors.push_back(engine::tiledObjectPlace(map, o) + ": \"goal\" waits for " + std::to_string(rule->kills) +
                                 " kills, but the map places only " + std::to_string(zombies) + " zombies");
            if (o.type == "finish_zone" && rule->ends == GoalRule::Ends::Never && rule->kills != target(o, "killZombies"))
                errors.push_back(engine::tiledObjectPlace(map, o) + ": \"goal\" waits for " + std::to_string(rule->kills) +
                                 " kills, but the zone asks for " + std::to_string(target(o, "killZombies")) +
                                 "; the arrow would point to it too early or too late");
        }
    for (auto* c : controllers) tooMany(*c, "quest");
    if (mission == 1) {
        if (controllers.empty()) errors.push_back(engine::quotedPath(map.path) + ": mission 1 needs a mission_controller");
        if (finishes.empty()) errors.push_back(engine::quotedPath(map.path) + ": mission 1 needs a finish_zone");
        // Compares each controller with each finish zone, so if two zones ask for 10 and 12 kills,
        // no single "quest" value satisfies both.
        for (auto* c : controllers)
            for (auto* f : finishes)
                if (target(*c, "quest") != target(*f, "killZombies"))
                    errors.push_back(engine::tiledObjectPlace(map, *c) + ": \"quest\" is " +
                                     std::to_string(target(*c, "quest")) + ", but the finish zone (object " +
                                     std::to_string(f->id) + ") asks for " + std::to_string(target(*f, "killZombies")) +
                                     "; in mission 1 they must be equal");
    }
    // The last mission ends only by the boss's death, which the controller linked to it hears.
    if (mission == 4) {
        bool linked = false;
        for (auto* c : controllers) linked = linked || c->properties.find("boss");
        if (!linked) errors.push_back(engine::quotedPath(map.path) + ": mission 4 needs a mission_controller whose \"boss\" names a boss");
    }
    if (mission == 4 && zombies < kMission4Zombies)
        errors.push_back(engine::quotedPath(map.path) + ": mission 4 places " + std::to_string(zombies) + " zombies; it needs at least " +
                         std::to_string(kMission4Zombies));
}

// Covers the solid cells with rectangles that do not overlap, so that a long wall becomes one
// collider instead of one for each tile. From each free solid cell it grows right as far as it
// can, then down. With "##." above "###" it gives a 2 by 2 at (0, 0) and a 1 by 1 at (2, 1). The
// result is not always the smallest possible set. `solid` must hold width times height cells, row
// after row.
std::vector<LevelLoader::Rect> LevelLoader::mergeSolid(int width, int height, const std::vector<bool>& solid) {
    std::vector<Rect> out;
    std::vector<bool> used(solid.size(), false);
    auto at = [&](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Cells are visited row by row, so the first one still free is the top left corner of
            // its rectangle, and growing right and down is enough.
            if (!solid[at(x, y)] || used[at(x, y)]) continue;
            int w = 1;
            while (x + w < width && solid[at(x + w, y)] && !used[at(x + w, y)]) ++w;
            int h = 1;
            // The next row is taken only if its cells under the full width are solid and free; one
            // gap ends the growth, as the shape must stay a rectangle.
            for (bool grow = true; grow && y + h < height;) {
                for (int k = 0; k < w; ++k)
                    if (!solid[at(x + k, y + h)] || used[at(x + k, y + h)]) grow = false;
                if (grow) ++h;
            }
            // Marked at once, so that the scan does not start a second rectangle inside this one.
            for (int dy = 0; dy < h; ++dy)
                for (int k = 0; k < w; ++k) used[at(x + k, y + dy)] = true;
            out.push_back({x, y, w, h});
        }
    return out;
}

namespace {

// Where a body's solid shape lies, as a circle or as a box (a box turned is taken by the box
// around it).
struct Footprint {
    // Several footprints can share it: an object with two solid colliders gives two.
    int id = 0;  // the map object's id
    std::string cls;
    bool moving = false;  // a physics body of its own; else a fixed obstacle (a crate, a gate)
    bool circle = false;
    engine::Vec2 centre;
    float radius = 0;             // circle
    engine::Vec2 lo, hi;          // box (a circle's too, for the walls)
};

// Deeper than this counts as inside (world units): touching, or a pixel's rounding, does not.
constexpr float kOverlapSlack = 0.02f;

// Measures the objects as they were built, one footprint for each solid collider, because the map
// file does not say how large a zombie or a crate is. Objects that no longer exist are skipped.
std::vector<Footprint> footprintsOf(const engine::TiledMap& map, const std::map<int, engine::ObjectRef>& built) {
    std::vector<Footprint> out;
    for (const auto& [id, ref] : built) {
        engine::GameObject* o = ref.get();
        if (!o) continue;
        const bool moving = o->getComponent<engine::Rigidbody>() != nullptr;
        for (auto* c : o->getComponents<engine::Collider>()) {
            // Triggers and disabled colliders hold nothing back, so overlapping them is allowed.
            if (c->isTrigger() || !c->enabled()) continue;
            Footprint f;
            f.id = id;
            f.moving = moving;
            f.cls = map.object(id) ? map.object(id)->type : "";
            const float turn = o->rotation() * 3.14159265f / 180.0f;
            const engine::Vec2 off = c->offset();
            // The collider's offset turns with its object: at 90 degrees an offset of (1, 0)
            // becomes (0, 1).
            f.centre = o->position() + engine::Vec2{off.x * std::cos(turn) - off.y * std::sin(turn),
                                                    off.x * std::sin(turn) + off.y * std::cos(turn)};
            engine::Vec2 half;
            if (c->shape() == engine::ColliderShape::Circle) {
                f.circle = true;
                f.radius = c->radius();
                half = {f.radius, f.radius};
            } else {
                engine::Vec2 size = c->size();
                if (c->shape() == engine::ColliderShape::Polygon) {
                    // Starts inside out, so the first point sets both corners. Points (-1, 0), (1,
                    // 0) and (0, 2) give a size of 2 by 2.
                    engine::Vec2 a{1e9f, 1e9f}, b{-1e9f, -1e9f};
                    for (auto p : c->points()) {
                        a = {std::min(a.x, p.x), std::min(a.y, p.y)};
                        b = {std::max(b.x, p.x), std::max(b.y, p.y)};
                    }
                    size = {b.x - a.x, b.y - a.y};
                }
                // Half the size of the upright box around the turned one: a 2 by 1 box turned 90
                // degrees gives half sizes of 0.5 and 1. The absolute values keep it positive in
                // the other quadrants.
                const float cs = std::fabs(std::cos(turn)), sn = std::fabs(std::sin(turn));
                half = {(size.x * cs + size.y * sn) / 2, (size.x * sn + size.y * cs) / 2};
            }
            f.lo = f.centre - half;
            f.hi = f.centre + half;
            out.push_back(f);
        }
    }
    return out;
}

// The boxes must reach into each other by more than the slack on both axes. One from 0 to 1 and
// one from 0.99 on only touch; with the second starting at 0.9 they overlap.
bool boxesOverlap(engine::Vec2 alo, engine::Vec2 ahi, engine::Vec2 blo, engine::Vec2 bhi) {
    return alo.x + kOverlapSlack < bhi.x && blo.x + kOverlapSlack < ahi.x && alo.y + kOverlapSlack < bhi.y &&
           blo.y + kOverlapSlack < ahi.y;
}

// How deep a circle reaches into a box: whether the nearest point of the box lies inside it.
bool circleInBox(const Footprint& c, engine::Vec2 lo, engine::Vec2 hi) {
    // The box's nearest point to the centre. If the centre lies inside the box, that is the centre
    // itself, the distance is 0 and the circle counts as inside.
    const float nx = std::clamp(c.centre.x, lo.x, hi.x), ny = std::clamp(c.centre.y, lo.y, hi.y);
    const float dx = c.centre.x - nx, dy = c.centre.y - ny;
    const float r = c.radius - kOverlapSlack;
    // The sign is tested because squaring would turn a negative radius, left by a circle smaller
    // than the slack, into a positive reach.
    return r > 0 && dx * dx + dy * dy < r * r;
}

// The order of the two does not matter: in a mixed pair the circle is picked out and tested
// against the other's box.
bool overlap(const Footprint& a, const Footprint& b) {
    if (a.circle && b.circle) {
        const float reach = a.radius + b.radius - kOverlapSlack;
        return reach > 0 && engine::Vec2::distance(a.centre, b.centre) < reach;
    }
    if (a.circle) return circleInBox(a, b.lo, b.hi);
    if (b.circle) return circleInBox(b, a.lo, a.hi);
    return boxesOverlap(a.lo, a.hi, b.lo, b.hi);
}

std::string placeOf(const Footprint& f) {
    return "object " + std::to_string(f.id) + (f.cls.empty() ? "" : " (" + f.cls + ")");
}

}  // namespace

// Runs after the objects are built, as it needs their colliders. It first counts the moving
// bodies, then looks for those inside walls, then for pairs on top of each other. True means that
// it added no error itself.
bool LevelLoader::checkPlacement(const engine::TiledMap& map, const std::map<int, engine::ObjectRef>& built,
                                 std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const std::vector<Footprint> bodies = footprintsOf(map, built);
    // A map refused here is never stepped: its bodies leave the physics at once.
    struct Still {
        const std::map<int, engine::ObjectRef>& built;
        const std::vector<Footprint>& bodies;
        std::vector<std::string>& errors;
        size_t before;
        // Runs on each way out, the early return included. It holds the error list by reference
        // and so sees what was added after it was made. It must stay declared after `bodies`,
        // which then outlives it.
        ~Still() {
            if (errors.size() == before) return;
            for (const Footprint& f : bodies)
                if (auto it = built.find(f.id); it != built.end())
                    if (engine::GameObject* o = it->second.get()) o->setActive(false);
        }
    } still{built, bodies, errors, before};
    std::set<int> bodyIds;
    // Collected by id, so that an object with several colliders counts as one body.
    for (const Footprint& f : bodies)
        if (f.moving) bodyIds.insert(f.id);
    if (static_cast<int>(bodyIds.size()) > kMaxBodies) {
        errors.push_back(engine::quotedPath(map.path) + ": places " + std::to_string(bodyIds.size()) +
                         " bodies (zombies, crates, cans and the like), more than the " + std::to_string(kMaxBodies) +
                         " a map may have to play at 60 frames a second");
        // Stops here, so that the searches below are not run over a crowd that is refused anyway.
        return false;
    }
    // Walls: a moving body placed inside one is stuck there, and pushes the bodies about it for ever.
    const engine::TiledTileset& ts = map.tilesets.front();
    // Keeps an object with several colliders to one message about walls.
    std::set<int> reported;
    for (const Footprint& b : bodies) {
        if (!b.moving || reported.count(b.id)) continue;
        // From world units to cells. A tile is one unit and y points up, with row 0 between 0 and
        // -1, so rows come from -y and the box's upper edge gives the first row. A circle of
        // radius 0.4 at (3.5, -2.5) touches only column 3, row 2. The limits keep the range on the
        // map.
        const int x0 = std::max(0, static_cast<int>(std::floor(b.lo.x))), x1 = std::min(map.width - 1, static_cast<int>(std::floor(b.hi.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(-b.hi.y))), y1 = std::min(map.height - 1, static_cast<int>(std::floor(-b.lo.y)));
        bool inside = false;
        for (const auto& l : map.layers) {
            if (l.kind != engine::TiledLayer::Kind::Tiles || l.offsetX != 0 || l.offsetY != 0) continue;
            for (int y = y0; y <= y1 && !inside; ++y)
                for (int x = x0; x <= x1 && !inside; ++x) {
                    int local = 0;
                    if (!map.tilesetFor(l.gid(x, y), &local)) continue;
                    const auto* t = ts.tile(local);
                    const auto* solid = t ? t->properties.find("solid") : nullptr;
                    if (!solid || solid->integer == 0) continue;
                    // The cell as a box in the world: column 3, row 2 spans (3, -3) to (4, -2).
                    const engine::Vec2 lo{static_cast<float>(x), static_cast<float>(-y - 1)}, hi{static_cast<float>(x + 1), static_cast<float>(-y)};
                    inside = b.circle ? circleInBox(b, lo, hi) : boxesOverlap(b.lo, b.hi, lo, hi);
                    if (inside)
                        errors.push_back(engine::quotedPath(map.path) + ": " + placeOf(b) + " is placed inside the wall at tile (" +
                                         std::to_string(x) + ", " + std::to_string(y) + ") of layer " + std::to_string(l.id) +
                                         "; move it onto open ground");
                }
            // One wall is enough to refuse the body; the same flag has already ended the two loops
            // over the cells.
            if (inside) break;
        }
        if (inside) reported.insert(b.id);
    }
    // Bodies on top of each other: the physics pushes them apart with a force that, stacked
    // by the hundred, stalls the game. A few pairs are told, then how many more there are.
    std::vector<size_t> order(bodies.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorted by left edge, so that each body is compared only with its neighbours and not with the
    // whole map. Indices are sorted because `bodies` is const.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bodies[a].lo.x < bodies[b].lo.x; });
    int pairs = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const Footprint& a = bodies[order[i]];
        // Ends at the first body that starts at or beyond a's right edge, since those after it
        // start no earlier. If a spans 2 to 3, one starting at 2.5 is compared and one at 3 ends
        // the search.
        for (size_t j = i + 1; j < order.size() && bodies[order[j]].lo.x < a.hi.x; ++j) {
            const Footprint& b = bodies[order[j]];
            // Only moving bodies push each other apart for ever: one set on a fixed obstacle (a
            // crate, a gate) is put beside it at the first step, and obstacles may touch.
            if (a.id == b.id || !a.moving || !b.moving || !overlap(a, b)) continue;
            // Counting goes on past ten, for the summary below: 13 pairs give ten messages and "3
            // more pairs".
            if (++pairs <= 10)
                errors.push_back(engine::quotedPath(map.path) + ": " + placeOf(a) + " and " + placeOf(b) +
                                 " overlap; place bodies apart");
        }
    }
    if (pairs > 10) errors.push_back(engine::quotedPath(map.path) + ": " + std::to_string(pairs - 10) + " more pairs of bodies overlap");
    return errors.size() == before;
}

// The scene must already hold what the map is fitted to: the player, and the camera, HUD, minimap
// and AudioManager if they are to be set up, as the latter are skipped when not found. On false
// the objects made so far stay in the scene, so the caller has to leave it.
bool LevelLoader::build(engine::Scene& s, const engine::TiledMap& map, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const engine::TiledTileset& ts = map.tilesets.front();
    engine::GameObject& level = s.createObject("Level");
    engine::GameObject* effects = s.find("AudioManager");
    AudioManager* audioManager = effects ? effects->getComponent<AudioManager>() : nullptr;
    int order = 0;
    // Every solid cell of the map's own size, for the minimap.
    std::vector<bool> solidCells(static_cast<size_t>(map.width) * static_cast<size_t>(map.height), false);
    for (const auto& l : map.layers) {
        if (l.kind != engine::TiledLayer::Kind::Tiles) continue;
        // Starts as zeros, which stand for empty cells; that is why the tile numbers stored below
        // begin at 1.
        std::vector<uint32_t> ids(l.gids.size());
        std::vector<bool> solid(l.gids.size(), false);
        for (size_t i = 0; i < l.gids.size(); ++i) {
            const uint32_t g = l.gids[i];
            int local = 0;
            if (!map.tilesetFor(g, &local)) continue;
            // The flip bits are carried over beside the number, so the fifth tile mirrored
            // sideways becomes 5 with kFlipX set. Only drawing needs them: a solid cell is blocked
            // whole, whichever way its picture is turned.
            ids[i] = static_cast<uint32_t>(local + 1) | (g & (engine::TileMap::kFlipX | engine::TileMap::kFlipY));
            const auto* t = ts.tile(local);
            const auto* p = t ? t->properties.find("solid") : nullptr;
            solid[i] = p && p->integer != 0;
        }
        engine::GameObject& layerObject = s.createObject(l.name.empty() ? "Tiles" : l.name, &level);
        // From pixels to tiles, with y turned round because Tiled counts downwards: a layer
        // shifted down by half a tile stands at y = -0.5.
        layerObject.setPosition({static_cast<float>(l.offsetX / map.tileWidth), static_cast<float>(-l.offsetY / map.tileHeight)});
        // A hidden layer is not drawn and takes no place in the drawing order, but its solid tiles
        // still become walls below.
        if (l.visible) {
            auto& tm = layerObject.addComponent<engine::TileMap>();
            tm.tileset = content::Library::shared().tileset();
            tm.setTiles(l.width, l.height, std::move(ids));
            tm.sortingLayer = -2;
            tm.sortingOrder = order++;
            tm.color.a = static_cast<float>(l.opacity);
        }
        // Cells are joined by index, which only works for a layer of the map's own size that is
        // not shifted.
        if (l.width == map.width && l.height == map.height && l.offsetX == 0 && l.offsetY == 0)
            for (size_t i = 0; i < solid.size(); ++i) solidCells[i] = solidCells[i] || solid[i];
        const engine::TiledProperty* low = l.properties.find("lowBarrier");
        const bool barrier = low && low->integer != 0;
        // Merged layer by layer, so a rectangle belongs wholly to a wall or wholly to a barrier.
        for (const Rect& r : mergeSolid(l.width, l.height, solid)) {
            engine::GameObject& w = s.createObject(barrier ? "Barrier" : "Wall", &layerObject);
            w.setLayer(barrier ? Layers::PassThrough : Layers::Default);
            // The box is set by its centre, relative to the layer: 4 by 1 cells from column 2, row
            // 3 are centred at (4, -3.5).
            w.setLocalPosition({r.x + r.w / 2.0f, -(r.y + r.h / 2.0f)});
            w.addComponent<engine::Collider>().setBox({static_cast<float>(r.w), static_cast<float>(r.h)});
            // Bullets fly through a barrier, so it has no use for a sound of being hit.
            if (!barrier && audioManager) w.addComponent<WallHitSound>().audioManager = *audioManager;
        }
    }
    if (engine::GameObject* m = s.find("Minimap"))
        if (auto* minimap = m->getComponent<Minimap>()) minimap->setWalls(map.width, map.height, solidCells);
    // The view stops at the map's edges (row 0 is at the top, at y = 0).
    if (engine::GameObject* cam = s.findWithTag(engine::Camera::kMainTag))
        if (auto* bounds = cam->getComponent<CameraBounds>()) {
            // In world units, one to a tile: a map of 60 by 40 tiles gives (0, -40) to (60, 0).
            bounds->min = {0.0f, static_cast<float>(-map.height)};
            bounds->max = {static_cast<float>(map.width), 0.0f};
        }
    // Filled with the built objects by their map ids, which checkPlacement and the goals below use
    // to get from the file to the scene.
    std::map<int, engine::ObjectRef> built;
    if (!engine::buildTiledObjects(s, map, registry(), errors, &built)) return false;
    // Comes before the goals, so that none are made for a map whose bodies are badly placed.
    if (!checkPlacement(map, built, errors)) return false;
    // The goals, in their order, for the arrow and the minimap.
    auto& goals = s.createObject("MissionGoals").addComponent<MissionGoals>();
    for (const auto& l : map.layers)
        for (const auto& o : l.objects) {
            const engine::TiledProperty* g = o.properties.find("goal");
            if (!g) continue;
            std::string why;
            auto rule = GoalRule::parse(g->text, why);
            auto it = built.find(o.id);
            // Covers text that does not parse, an id for which nothing was built and an object
            // that is already gone.
            if (!rule || it == built.end() || !it->second) {
                errors.push_back(engine::tiledObjectPlace(map, o) + ": a " + o.type +
                                 " builds nothing a goal can point to; put \"goal\" on another object");
                // Goes on to the next goal so that the remaining ones are checked too; the count
                // after the loop makes the build fail.
                continue;
            }
            // The object's size goes along in tiles, so an object drawn as a point in Tiled has a
            // size of 0 by 0.
            goals.add(*rule, it->second,
                      {static_cast<float>(o.width / map.tileWidth), static_cast<float>(o.height / map.tileHeight)});
        }
    if (errors.size() != before) return false;
    // A boss's health bar takes its place in the HUD's top row.
    if (engine::GameObject* hud = s.find("HUD"))
        if (auto* layout = hud->getComponent<HudLayout>())
            for (size_t i = 0; i < hud->childCount(); ++i)
                if (hud->child(i)->name() == "BossHealthBar")
                    layout->bossBar = *hud->child(i)->getComponent<engine::ui::RectTransform>();
    // The boss's death has a cry of its own (the boss may already be hidden: look among all).
    if (auto* cries = effects ? effects->getComponent<KillSound>() : nullptr)
        for (auto& o : s.objects())
            if (o->name() == "Boss") {
                // Found by the name "Boss", and the search ends at the first, so one boss on a map
                // gets this cry.
                cries->boss = engine::ObjectRef(*o);
                // On the effects' object: the boss's own goes with it.
                cries->bossSound = effects->addComponent<engine::AudioSource>(content::Library::shared().sound("boss_death"));
                break;
            }
    return true;
}

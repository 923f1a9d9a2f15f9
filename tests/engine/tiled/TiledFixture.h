/*
 * Builds a small sound map and its tileset as JSON, serialises both into an in-memory file table,
 * and runs the engine's map loader against that table instead of the disk. A test can alter the
 * JSON before it is serialised, or alter the stored text afterwards, and then load the result. The
 * paths tie the pieces together: the loader is always started on the map's path, and the tileset
 * is stored beside it under the name the map refers to.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/tiled/TiledMap.h"

namespace tiledtest {

using json = nlohmann::json;

// Files in memory, so each test can hand the reader exactly the bytes it means.
struct Files {
    // Keyed by the whole path as the loader asks for it; lookup is an exact match, with no
    // normalising of the path.
    std::map<std::string, std::string> bytes;

    // The returned reader holds a pointer to this object, not a copy, so it must not outlive it;
    // edits made to the table later are seen by the next read.
    engine::TiledFileReader reader() const {
        return [this](const std::string& path) -> std::optional<std::string> {
            auto it = bytes.find(path);
            // An absent path gives nullopt, which keeps a missing file distinct from an empty one.
            if (it == bytes.end()) return std::nullopt;
            return it->second;
        };
    }
};

// A 4 x 3 tileset of three tiles, the second one solid.
inline json tileset() {
    // The sizes agree: 96 / 32 = 3 columns and 32 / 32 = 1 row make 3 tiles. Tile ids count from
    // 0, so with the map's firstgid of 1 the solid tile, id 1, is gid 2.
    return json::parse(R"({
      "type": "tileset", "name": "tiles", "image": "tiles.png", "imagewidth": 96, "imageheight": 32,
      "tilewidth": 32, "tileheight": 32, "columns": 3, "tilecount": 3, "margin": 0, "spacing": 0,
      "tiles": [{"id": 1, "type": "wall", "properties": [{"name": "solid", "type": "bool", "value": true}]}]
    })");
}

// A 4 x 3 map, as Tiled 1.8 saves one: a tile layer with a mirrored tile, an object layer with
// one object of each shape, properties of every type, and a reference from object 2 to 1.
inline json map() {
    // The high bits of a gid are mirror flags. 2147483649 is 0x80000001, gid 1 flipped
    // horizontally; 1073741826 is 0x40000002, gid 2 flipped vertically. The 12 data entries are 4
    // x 3, row by row, with 0 for an empty cell.
    return json::parse(R"({
      "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
      "renderorder": "right-down", "infinite": false, "width": 4, "height": 3,
      "tilewidth": 32, "tileheight": 32, "nextlayerid": 3, "nextobjectid": 6,
      "tilesets": [{"firstgid": 1, "source": "tiles.tsj"}],
      "properties": [{"name": "title", "type": "string", "value": "yard"}],
      "layers": [
        {"id": 1, "name": "ground", "type": "tilelayer", "width": 4, "height": 3, "x": 0, "y": 0,
         "opacity": 1, "visible": true,
         "data": [1, 1, 1, 1, 2, 2147483649, 0, 3, 1, 1, 1, 1]},
        {"id": 2, "name": "things", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
         "visible": true, "x": 0, "y": 0, "objects": [
          {"id": 1, "name": "door", "type": "gate", "x": 32, "y": 32, "width": 32, "height": 64,
           "rotation": 90, "visible": true},
          {"id": 2, "name": "", "type": "key", "x": 10, "y": 20, "width": 0, "height": 0,
           "rotation": 0, "visible": true, "point": true, "properties": [
             {"name": "opens", "type": "object", "value": 1},
             {"name": "count", "type": "int", "value": 3},
             {"name": "speed", "type": "float", "value": 1.5},
             {"name": "shiny", "type": "bool", "value": true},
             {"name": "tint", "type": "color", "value": "#ff102030"},
             {"name": "icon", "type": "file", "value": "key.png"},
             {"name": "label", "type": "string", "value": "gold"},
             {"name": "drop", "type": "class", "propertytype": "Drop", "value": {"kind": "coin", "chance": 0.5, "n": 2}}]},
          {"id": 3, "name": "zone", "type": "", "x": 0, "y": 0, "width": 64, "height": 32, "rotation": 0,
           "visible": true, "ellipse": true},
          {"id": 4, "name": "", "type": "", "x": 0, "y": 0, "width": 0, "height": 0, "rotation": 0,
           "visible": true, "polygon": [{"x": 0, "y": 0}, {"x": 32, "y": 0}, {"x": 0, "y": 32}]},
          {"id": 5, "name": "", "type": "", "x": 64, "y": 64, "width": 32, "height": 32, "rotation": 0,
           "visible": true, "gid": 1073741826}]}
      ]
    })");
}

// The map and its tileset as files under "levels/".
inline Files files(const json& m = map(), const json& t = tileset()) {
    Files f;
    // dump throws on strings that are not valid UTF-8, so a test wanting broken bytes must write
    // them into the table itself.
    f.bytes["levels/yard.tmj"] = m.dump(1);
    f.bytes["levels/tiles.tsj"] = t.dump(1);
    return f;
}

inline std::optional<engine::TiledMap> load(const Files& f, std::vector<std::string>& errors,
                                            const engine::TiledLimits& limits = {}) {
    // The reader made here points into f, which the caller keeps alive for the whole call, so even
    // a temporary Files will do.
    return engine::loadTiledMap("levels/yard.tmj", errors, f.reader(), limits);
}

}  // namespace tiledtest

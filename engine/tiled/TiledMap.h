#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A Tiled map as the Tiled editor (1.8) saves it in JSON (.tmj), with its tilesets embedded
// or in JSON files of their own (.tsj). Orthogonal, finite maps only; tile layers in CSV or
// uncompressed base64. Coordinates are Tiled's: pixels, x right, y down, from the map's
// top-left corner; rotation in degrees clockwise.
//
//   std::vector<std::string> errors;
//   auto map = loadTiledMap("assets/levels/town.tmj", errors);
//   if (!map) for (auto& e : errors) std::puts(e.c_str());
//
// Every error is a sentence naming the file and, where it applies, the layer or object id.

struct TiledProperty;

// The custom properties of a map, layer, tileset, tile or object, in the file's order.
struct TiledProperties {
    std::vector<TiledProperty> items;

    // nullptr when absent.
    const TiledProperty* find(const std::string& name) const;
    bool empty() const { return items.empty(); }
};

struct TiledProperty {
    // Tiled's property types. A colour is kept as Tiled writes it ("#aarrggbb"); an object
    // reference is the id of the object it names, 0 for none.
    enum class Type { String, Int, Float, Bool, Color, File, Object, Class };

    std::string name;
    Type type = Type::String;
    std::string text;          // String, Color, File
    int64_t integer = 0;       // Int, Object (the referenced object's id), Bool (0 or 1)
    double number = 0.0;       // Float; Int as well
    std::string propertyType;  // Class: the name of its class
    std::shared_ptr<TiledProperties> members;  // Class: its members (never null for a Class)

    // The Tiled name of a type: "string", "int", "float", "bool", "color", "file", "object", "class".
    static const char* typeName(Type type);
};

// One tileset, with the first global id the map gives it.
struct TiledTileset {
    struct Tile {
        int id = 0;             // local id, 0 to tileCount − 1
        std::string type;       // Tiled 1.8's "type" (later editors call it "class")
        TiledProperties properties;
    };

    uint32_t firstGid = 1;
    std::string source;         // the .tsj file as the map names it; empty when embedded
    std::string name;
    std::string image;          // the picture, as the tileset names it
    int imageWidth = 0, imageHeight = 0;
    int tileWidth = 0, tileHeight = 0;
    int columns = 0, tileCount = 0;
    int margin = 0, spacing = 0;
    TiledProperties properties;
    std::vector<Tile> tiles;    // only the tiles that have a type or properties, by id

    // The tile's entry, nullptr if it has none.
    const Tile* tile(int localId) const;
};

struct TiledObject {
    enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile, Text };
    struct Point {
        double x = 0, y = 0;
    };

    int id = 0;
    std::string name;
    std::string type;           // "type" in Tiled 1.8, "class" from 1.9 on
    Shape shape = Shape::Rectangle;
    double x = 0, y = 0;        // top-left corner (a tile object: bottom-left), pixels
    double width = 0, height = 0;
    double rotation = 0;        // degrees clockwise about (x, y)
    bool visible = true;
    uint32_t gid = 0;           // Tile: the global tile id with its flip bits
    std::vector<Point> points;  // Polygon, Polyline: relative to (x, y)
    TiledProperties properties;
};

struct TiledLayer {
    enum class Kind { Tiles, Objects };

    Kind kind = Kind::Tiles;
    int id = 0;
    std::string name;
    std::string type;           // the layer's class (Tiled 1.9 on); empty in 1.8
    bool visible = true;
    double opacity = 1.0;
    double offsetX = 0, offsetY = 0;
    TiledProperties properties;
    // Tiles: width × height global ids, row by row from the top, with their flip bits.
    int width = 0, height = 0;
    std::vector<uint32_t> gids;
    // Objects.
    std::vector<TiledObject> objects;

    uint32_t gid(int x, int y) const;  // 0 outside the layer
};

struct TiledMap {
    // Flip bits of a global id, as Tiled stores them.
    static constexpr uint32_t kFlipX = 0x80000000u;
    static constexpr uint32_t kFlipY = 0x40000000u;
    static constexpr uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr uint32_t kRotateHex120 = 0x10000000u;
    static constexpr uint32_t kGidMask = 0x0FFFFFFFu;

    std::string path;           // the file it was read from
    int width = 0, height = 0;  // in tiles
    int tileWidth = 0, tileHeight = 0;
    std::string orientation;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;  // by first global id
    // Group layers are flattened: their layers appear in drawing order, offsets added.
    std::vector<TiledLayer> layers;

    // The tileset holding a global id (flip bits ignored), and the tile's local id in it;
    // nullptr for 0 or an id no tileset holds.
    const TiledTileset* tilesetFor(uint32_t gid, int* localId = nullptr) const;
    // The object with that id in any object layer, or nullptr.
    const TiledObject* object(int id) const;
    // The object layer holding object `id`, or nullptr.
    const TiledLayer* layerOfObject(int id) const;
    // The first layer of that name, or nullptr.
    const TiledLayer* layer(const std::string& name) const;
};

// Bounds on what a map may hold: beyond them it is refused rather than read.
struct TiledLimits {
    size_t maxFileBytes = 32u << 20;  // bytes of one .tmj or .tsj file
    int maxNesting = 64;              // depth of JSON arrays and objects
    int maxMapCells = 1 << 20;        // width × height of the map and of each tile layer
    int maxTilesetTiles = 1 << 16;    // tiles in one tileset
    int maxObjects = 1 << 16;         // objects in the whole map
    int maxPolygonPoints = 4096;      // points of one polygon or polyline
    // Every file a map names (tilesets, their pictures, file properties) must lie in the map's
    // own folder or below it, or in one of these folders; anything else is refused unopened.
    std::vector<std::string> referenceFolders;
};

// Reads a file as bytes; nullopt when it cannot be read. Tests give files from memory.
using TiledFileReader = std::function<std::optional<std::string>(const std::string& path)>;
// Reads from disk, at most `maxBytes` + 1 bytes of a file: a file that is larger is refused by
// its size without being read whole.
TiledFileReader tiledDiskReader(size_t maxBytes = TiledLimits{}.maxFileBytes);

// Reads the map at `path` and its external tilesets (paths relative to the map's folder, kept
// inside the folders `limits` allows).
// On any error returns nullopt and appends every error found to `errors`.
std::optional<TiledMap> loadTiledMap(const std::string& path, std::vector<std::string>& errors,
                                     const TiledFileReader& read = tiledDiskReader(),
                                     const TiledLimits& limits = {});

}  // namespace engine

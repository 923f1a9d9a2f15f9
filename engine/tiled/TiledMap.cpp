/*
 * Turns a Tiled JSON map, with the tilesets it names, into one checked TiledMap, or into a list of
 * errors and no map. A load runs through MapReader::run: the bytes come from the caller's
 * TiledFileReader, Reader parses them and checks field types and ranges, and the free functions
 * fill tilesets, layers and objects. Tile ids and object references are checked last, because they
 * can point at anything read earlier. Problems are gathered, not thrown, so one load can report
 * many; a single one is enough to withhold the map. The lookups at the top then search the
 * finished structures and return pointers into them.
 */
#include "engine/tiled/TiledMap.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Quote.h"

namespace engine {

using json = nlohmann::json;

// A linear search that returns a pointer into `items`, so the pointer is good only until that
// vector changes. Null means the property is not set. Names are unique in a list filled by
// Reader::properties, which refuses a second use of a name.
const TiledProperty* TiledProperties::find(const std::string& name) const {
    for (const auto& p : items)
        if (p.name == name) return &p;
    return nullptr;
}

// Gives the same eight words that Reader::value accepts in a property's "type". A new Type needs
// an entry in both places, or files that use it are refused as having an unknown type.
const char* TiledProperty::typeName(Type type) {
    switch (type) {
        case Type::String: return "string";
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::Bool: return "bool";
        case Type::Color: return "color";
        case Type::File: return "file";
        case Type::Object: return "object";
        case Type::Class: return "class";
    }
    // Reached only when `type` holds a number outside the enum, since each named case returns
    // above.
    return "?";
}

// `tiles` holds just the tiles the tileset file has an entry for, those with a type or properties
// of their own. Null therefore means that nothing extra is known about the tile, not that the id
// is outside the tileset.
const TiledTileset::Tile* TiledTileset::tile(int localId) const {
    for (const auto& t : tiles)
        if (t.id == localId) return &t;
    return nullptr;
}

uint32_t TiledLayer::gid(int x, int y) const {
    // Outside the grid, and on a layer that is not made of tiles, the answer is 0, the empty cell.
    // Callers can therefore look at the neighbours of an edge cell without checking bounds first.
    if (kind != Kind::Tiles || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows are stored one after another from the top: in a layer 10 wide, (3, 2) is entry 2 × 10 +
    // 3 = 23. This needs `gids` to hold width × height entries. A loaded map keeps that rule,
    // because a layer whose data could not be read makes the whole load fail.
    return gids[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

// Finds the tileset whose id range holds `gid` and, when `localId` is not null, writes the tile's
// number within that tileset. The result is null, with `localId` left untouched, for the empty
// cell and for ids that no tileset covers.
const TiledTileset* TiledMap::tilesetFor(uint32_t gid, int* localId) const {
    // The mirror bits share the number with the id and must go first, or a flipped tile would look
    // like a huge id.
    const uint32_t id = gid & kGidMask;
    if (id == 0) return nullptr;
    // Walking from the back finds the last tileset that starts at or before the id, which is right
    // only while `tilesets` is sorted by firstGid; readTilesets refuses any other order. With
    // tilesets at 1 (10 tiles) and 20 (5 tiles), id 22 gives local tile 2 of the second one.
    for (auto it = tilesets.rbegin(); it != tilesets.rend(); ++it) {
        if (id < it->firstGid) continue;
        const uint32_t local = id - it->firstGid;
        // The id falls in a gap after this tileset's last tile. In the same example id 15 skips
        // the tileset at 20, becomes local 14 in the one at 1, and 14 is not below 10. Earlier
        // tilesets end before this one starts, so there is no need to look further.
        if (local >= static_cast<uint32_t>(it->tileCount)) return nullptr;
        if (localId) *localId = static_cast<int>(local);
        return &*it;
    }
    return nullptr;
}

// Object ids are unique over the whole map, not per layer, and loading checks this, so the first
// match is the only one. Each call walks the objects layer by layer; keep the result rather than
// asking again in a loop.
const TiledObject* TiledMap::object(int id) const {
    for (const auto& l : layers)
        for (const auto& o : l.objects)
            if (o.id == id) return &o;
    return nullptr;
}

// The same walk as object(), returning the layer that holds the match. Use it when the layer's
// offset is needed to place the object.
const TiledLayer* TiledMap::layerOfObject(int id) const {
    for (const auto& l : layers)
        for (const auto& o : l.objects)
            if (o.id == id) return &l;
    return nullptr;
}

// Nothing checks that layer names are unique: when two layers share a name, the first in file
// order is returned. Groups are flattened on loading, so a group's own name is not found here,
// while the names of the layers inside it are.
const TiledLayer* TiledMap::layer(const std::string& name) const {
    for (const auto& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}

// Makes a reader that returns at most `maxBytes` + 1 bytes of a file. The cap is captured by
// value, so the returned function may outlive this call. The extra byte lets Reader::parse see
// that a file is too large without the whole of it being loaded.
TiledFileReader tiledDiskReader(size_t maxBytes) {
    return [maxBytes](const std::string& path) -> std::optional<std::string> {
        std::error_code ec;
        // Folders, pipes and devices are turned away here, as some of them can be opened and would
        // then fail or block on reading. Passing `ec` makes a file system error count as "not a
        // file" instead of throwing.
        if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        // One byte past the cap is enough to refuse a file; the size it is told by is the
        // file's own (a sparse file of gigabytes costs nothing to refuse).
        const size_t want = maxBytes < std::numeric_limits<size_t>::max() ? maxBytes + 1 : maxBytes;
        std::string bytes;
        char block[1 << 16];
        while (bytes.size() < want && in) {
            // Each read asks for no more than is still wanted. With a cap of 100,000 bytes, `want`
            // is 100,001: the first read takes up to 65,536 and the second up to 34,465.
            in.read(block, static_cast<std::streamsize>(std::min(sizeof block, want - bytes.size())));
            // The last block is normally short: read() then sets the stream's fail state, which
            // ends the loop, while gcount() still tells how many bytes arrived. Without it the
            // tail of the file would be lost or padded with old block contents.
            bytes.append(block, static_cast<size_t>(in.gcount()));
        }
        // bad() is a real read error, unlike reaching the end of the file. Half a file is not
        // handed on as if it were whole.
        if (in.bad()) return std::nullopt;
        return bytes;
    };
}

namespace {

// Collects the errors of one file; every message starts with the file and the place in it.
class Reader {
public:
    // Keeps references to `errors` and `limits`, so both must outlive the Reader. Several Readers
    // may add to the same error list, one for each file.
    Reader(std::string file, std::vector<std::string>& errors, const TiledLimits& limits)
        : file_(std::move(file)), errors_(errors), limits_(limits) {}

    void error(const std::string& where, const std::string& what) {
        errors_.push_back(quotedPath(file_) + ": " + (where.empty() ? "" : where + ": ") + what);
        // Counts only the errors reported through this Reader. The list may already hold others,
        // from the caller or from another file, so its size cannot tell whether this file was
        // good.
        ++count_;
    }
    int count() const { return count_; }
    const std::string& file() const { return file_; }
    const TiledLimits& limits() const { return limits_; }

    // Parses bytes into JSON; false (with an error) when they are not JSON or nest too deep.
    bool parse(const std::string& bytes, json& out) {
        if (bytes.size() > limits_.maxFileBytes) {
            // A reader hands over no more than the cap and a byte: the file says how large it is.
            std::error_code ec;
            const uintmax_t onDisk = std::filesystem::file_size(file_, ec);
            // file_size fails when the path is not on disk, as with a reader that serves files
            // from memory; the number of bytes received is then the best figure there is. `ec` has
            // to be tested first, because the value returned on failure is a huge number.
            const uintmax_t size = !ec && onDisk > bytes.size() ? onDisk : bytes.size();
            error("", "the file is " + std::to_string(size) + " bytes, more than the " +
                          std::to_string(limits_.maxFileBytes) + " a map file may have");
            return false;
        }
        // nlohmann's parser recurses once per level: refuse deep nesting before it starts.
        int depth = 0;
        // Brackets inside strings do not nest, so strings are tracked, and so are backslashes: in
        // "a\"[" the escaped quote must not end the string, or the bracket after it would be
        // counted.
        bool inString = false, escaped = false;
        for (char c : bytes) {
            if (inString) {
                if (escaped) escaped = false;
                else if (c == '\\') escaped = true;
                else if (c == '"') inString = false;
                continue;
            }
            if (c == '"') inString = true;
            else if (c == '[' || c == '{') {
                // The limit itself is still allowed: with maxNesting 2, "[[" passes and the third
                // "[" is refused. The bound also holds for the recursion over layer groups and
                // class properties later on, as these follow the nesting of the JSON.
                if (++depth > limits_.maxNesting) {
                    error("", "arrays and objects nest more than " + std::to_string(limits_.maxNesting) + " deep");
                    return false;
                }
            } else if (c == ']' || c == '}') {
                // Unbalanced input can take this below zero. That needs no check here, since the
                // parser stops at a closing bracket that has no partner.
                --depth;
            }
        }
        try {
            out = json::parse(bytes);
        } catch (const json::exception& e) {
            // The parser's words quote the bytes it stopped at: shown escaped, never raw.
            error("", "not valid JSON: " + escapeBytes(e.what()));
            return false;
        }
        return true;
    }

    // --- typed field access that never throws -----------------------------------------
    // A whole number field in [lo, hi]; `fallback` and an error when it is missing or wrong.
    int integer(const json& o, const char* key, const std::string& where, int lo, int hi, int fallback,
                bool required = true) {
        // Callers tend to choose a `fallback` outside [lo, hi], such as 0 for an id that starts at
        // 1, and can then tell a failed read from a real value. A missing field that is not
        // required gives the fallback with no error; a wrong one is an error either way.
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) error(where, std::string("\"") + key + "\" is missing");
            return fallback;
        }
        int64_t v = 0;
        if (!wholeNumber(*it, v)) {
            error(where, std::string("\"") + key + "\" must be a whole number");
            return fallback;
        }
        // The comparison is made in 64 bits, before the narrowing below, so a value such as
        // 4294967297 is refused rather than turning into 1.
        if (v < lo || v > hi) {
            error(where, std::string("\"") + key + "\" is " + std::to_string(v) + ", outside " + std::to_string(lo) +
                             " to " + std::to_string(hi));
            return fallback;
        }
        return static_cast<int>(v);
    }
    double number(const json& o, const char* key, const std::string& where, double fallback, bool required = false) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) error(where, std::string("\"") + key + "\" is missing");
            return fallback;
        }
        if (!it->is_number()) {
            error(where, std::string("\"") + key + "\" must be a number");
            return fallback;
        }
        const double v = it->get<double>();
        // Positions beyond this are no map anyone drew, and they would overflow conversions.
        if (!std::isfinite(v) || std::fabs(v) > 1e9) {
            error(where, std::string("\"") + key + "\" is out of range");
            return fallback;
        }
        return v;
    }
    std::string text(const json& o, const char* key, const std::string& where, bool required = false) {
        auto it = o.find(key);
        // A missing optional string and an empty one look the same to the caller: both are "".
        // Where the difference matters, callers ask contains() first.
        if (it == o.end()) {
            if (required) error(where, std::string("\"") + key + "\" is missing");
            return {};
        }
        if (!it->is_string()) {
            error(where, std::string("\"") + key + "\" must be a string");
            return {};
        }
        return it->get<std::string>();
    }
    bool flag(const json& o, const char* key, const std::string& where, bool fallback) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_boolean()) {
            error(where, std::string("\"") + key + "\" must be true or false");
            return fallback;
        }
        return it->get<bool>();
    }

    // Takes any JSON number with a whole value, so 32 and 32.0 are both 32, while 32.5 fails.
    // `out` is written only on success. It is public and static because tile data and object tile
    // ids are checked with it too, with their own error texts.
    static bool wholeNumber(const json& v, int64_t& out) {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                const uint64_t u = v.get<uint64_t>();
                // The library keeps non-negative integers as unsigned, and the upper half of that
                // range does not fit into int64_t; the cast would turn such values negative and
                // past the callers' range checks.
                if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
                out = static_cast<int64_t>(u);
            } else {
                out = v.get<int64_t>();
            }
            return true;
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // A double holds whole numbers exactly up to 2^53, a little over 9e15. Beyond that the
            // value may already have been rounded, and far beyond it the cast to int64_t is
            // undefined.
            if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return false;
            out = static_cast<int64_t>(d);
            return true;
        }
        return false;
    }

    // Reads the "properties" array in file order. An entry with an error is left out and the next
    // one is still read, so one pass reports them all. No array at all is normal and gives an
    // empty list.
    TiledProperties properties(const json& o, const std::string& where) {
        TiledProperties out;
        auto it = o.find("properties");
        if (it == o.end()) return out;
        if (!it->is_array()) {
            error(where, "\"properties\" must be an array");
            return out;
        }
        std::set<std::string> seen;
        for (const json& p : *it) {
            if (!p.is_object()) {
                error(where, "a property must be an object");
                continue;
            }
            const std::string name = text(p, "name", where, true);
            const std::string here = where + (where.empty() ? "" : ", ") + "property \"" + name + "\"";
            // The first use of a name stays and later ones are errors, so that
            // TiledProperties::find has one clear answer.
            if (!seen.insert(name).second) {
                error(here, "is given twice");
                continue;
            }
            // An entry without a type is a string, as Tiled leaves the type out for strings.
            std::string typeText = p.contains("type") ? text(p, "type", here) : "string";
            auto v = p.find("value");
            if (v == p.end()) {
                error(here, "has no \"value\"");
                continue;
            }
            TiledProperty prop;
            prop.name = name;
            if (!value(typeText, *v, p, here, prop)) continue;
            out.items.push_back(std::move(prop));
        }
        return out;
    }

private:
    // Fills `prop` from `v` according to `typeText`; false means an error was reported and `prop`
    // must be dropped. `p` is the JSON entry around the value and is needed only for the class
    // name in "propertytype". Class values call this again for their members.
    bool value(const std::string& typeText, const json& v, const json& p, const std::string& here,
               TiledProperty& prop) {
        using T = TiledProperty::Type;
        auto wrong = [&](const char* expected) {
            error(here, "is of type \"" + typeText + "\" but its value is not " + expected);
            return false;
        };
        if (typeText == "string" || typeText == "file" || typeText == "color") {
            prop.type = typeText == "string" ? T::String : typeText == "file" ? T::File : T::Color;
            if (!v.is_string()) return wrong("a string");
            prop.text = v.get<std::string>();
            return true;
        }
        if (typeText == "int" || typeText == "object") {
            prop.type = typeText == "int" ? T::Int : T::Object;
            int64_t n = 0;
            if (!wholeNumber(v, n)) return wrong("a whole number");
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
                error(here, "is " + std::to_string(n) + ", beyond a 32-bit whole number");
                return false;
            }
            // 0 passes, as it is how Tiled writes a reference to no object. Whether any other id
            // exists is checked by checkReferences once all layers are read.
            if (prop.type == T::Object && n < 0) {
                error(here, "refers to object " + std::to_string(n) + "; object ids are positive");
                return false;
            }
            prop.integer = n;
            // Whole numbers are stored in both fields, so code that wants a number can read
            // `number` for Int and Float alike. This matters for class members, where a float
            // written as 3 arrives as an Int.
            prop.number = static_cast<double>(n);
            return true;
        }
        if (typeText == "float") {
            prop.type = T::Float;
            if (!v.is_number()) return wrong("a number");
            prop.number = v.get<double>();
            return true;
        }
        if (typeText == "bool") {
            prop.type = T::Bool;
            if (!v.is_boolean()) return wrong("true or false");
            prop.integer = v.get<bool>() ? 1 : 0;
            return true;
        }
        if (typeText == "class") {
            prop.type = T::Class;
            if (!v.is_object()) return wrong("an object of members");
            prop.propertyType = p.contains("propertytype") ? text(p, "propertytype", here) : std::string();
            prop.members = std::make_shared<TiledProperties>();
            // Members come without their types (those live in the project file): take them
            // from the JSON value.
            for (auto m = v.begin(); m != v.end(); ++m) {
                TiledProperty member;
                member.name = m.key();
                const std::string mHere = here + "." + m.key();
                const json& mv = m.value();
                bool ok = true;
                // The order of the tests matters: is_number() is also true for integers, so the
                // integer test has to come first. 3 becomes an Int and 3.5 a Float. Null and
                // arrays match nothing and are errors.
                if (mv.is_boolean()) ok = value("bool", mv, p, mHere, member);
                else if (mv.is_number_integer()) ok = value("int", mv, p, mHere, member);
                else if (mv.is_number()) ok = value("float", mv, p, mHere, member);
                else if (mv.is_string()) ok = value("string", mv, p, mHere, member);
                else if (mv.is_object()) ok = value("class", mv, json::object(), mHere, member);
                else {
                    error(mHere, "has a value of no property type");
                    ok = false;
                }
                // A bad member is left out but the class itself still succeeds, so the other
                // members are checked too. The error already counted keeps the map from being
                // returned.
                if (ok) prop.members->items.push_back(std::move(member));
            }
            return true;
        }
        error(here, "has the unknown type \"" + typeText + "\"");
        return false;
    }

    std::string file_;
    std::vector<std::string>& errors_;
    const TiledLimits& limits_;
    int count_ = 0;
};

// The label that starts every message about a layer, for example: layer 3 "Ground". Names may be
// empty or repeated, so the id is what identifies the layer.
std::string layerWhere(int id, const std::string& name) {
    return "layer " + std::to_string(id) + " \"" + name + "\"";
}
std::string objectWhere(int id, const std::string& name) {
    return "object " + std::to_string(id) + (name.empty() ? "" : " \"" + name + "\"");
}

// Fills the fields a tileset has whether embedded or in its own file.
void readTilesetBody(Reader& r, const json& j, const std::string& where, TiledTileset& ts) {
    const TiledLimits& lim = r.limits();
    ts.name = r.text(j, "name", where);
    // 0 lies outside the allowed 1 to 4096 and marks a size that could not be read. Reading goes
    // on regardless, to find the errors in the remaining fields.
    ts.tileWidth = r.integer(j, "tilewidth", where, 1, 4096, 0);
    ts.tileHeight = r.integer(j, "tileheight", where, 1, 4096, 0);
    ts.tileCount = r.integer(j, "tilecount", where, 0, lim.maxTilesetTiles, 0);
    ts.columns = r.integer(j, "columns", where, 0, lim.maxTilesetTiles, 0);
    ts.margin = r.integer(j, "margin", where, 0, 4096, 0, false);
    ts.spacing = r.integer(j, "spacing", where, 0, 4096, 0, false);
    ts.image = r.text(j, "image", where);
    // The picture's size is required only when a picture is named. A tileset built from a
    // collection of separate images has no "image" of its own and leaves these out.
    ts.imageWidth = r.integer(j, "imagewidth", where, 0, 1 << 16, 0, !ts.image.empty());
    ts.imageHeight = r.integer(j, "imageheight", where, 0, 1 << 16, 0, !ts.image.empty());
    ts.properties = r.properties(j, where);
    if (auto it = j.find("tiles"); it != j.end()) {
        if (!it->is_array()) {
            r.error(where, "\"tiles\" must be an array");
            return;
        }
        std::set<int> seen;
        for (const json& t : *it) {
            if (!t.is_object()) {
                r.error(where, "an entry of \"tiles\" must be an object");
                continue;
            }
            TiledTileset::Tile tile;
            // tileCount has to be read before this, since it sets the range: 12 tiles allow ids 0
            // to 11. The fallback of -1 is no valid id, so the test below can skip an entry whose
            // error is already reported.
            tile.id = r.integer(t, "id", where + ", a tile", 0, std::max(0, ts.tileCount - 1), -1);
            if (tile.id < 0) continue;
            const std::string here = where + ", tile " + std::to_string(tile.id);
            if (!seen.insert(tile.id).second) {
                r.error(here, "is listed twice");
                continue;
            }
            // The user's type of a tile may stand under either key; "type" wins when both are
            // there. With neither, text() gives an empty type and no error.
            tile.type = t.contains("type") ? r.text(t, "type", here) : r.text(t, "class", here);
            tile.properties = r.properties(t, here);
            ts.tiles.push_back(std::move(tile));
        }
    }
}

// Decodes the tile ids of one layer into `layer.gids`. The caller must have set the width and
// height and checked them against the limits, as the amount of memory used follows from them. Any
// error leaves `layer.gids` empty.
void readTileData(Reader& r, const json& l, const std::string& where, TiledLayer& layer) {
    const size_t cells = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
    auto data = l.find("data");
    // Asked before "data" is missed: a layer of an infinite map has chunks in place of data, and
    // the user should be told about the setting, not about an absent field.
    if (l.contains("chunks")) {
        r.error(where, "has chunks: infinite maps are not supported; untick \"Infinite\" in the map properties");
        return;
    }
    if (data == l.end()) {
        r.error(where, "\"data\" is missing");
        return;
    }
    const std::string encoding = l.contains("encoding") ? r.text(l, "encoding", where) : "csv";
    const std::string compression = l.contains("compression") ? r.text(l, "compression", where) : "";
    std::vector<uint32_t> gids;
    if (encoding == "csv") {
        if (!data->is_array()) {
            r.error(where, "\"data\" must be an array of tile ids");
            return;
        }
        // The count must match before the loop below indexes the array, because operator[] on a
        // const JSON array does not check its bounds.
        if (data->size() != cells) {
            r.error(where, "has " + std::to_string(data->size()) + " tiles, but " + std::to_string(layer.width) +
                               " x " + std::to_string(layer.height) + " needs " + std::to_string(cells));
            return;
        }
        gids.reserve(cells);
        for (size_t i = 0; i < cells; ++i) {
            int64_t v = 0;
            const json& e = (*data)[i];
            // The full 32 bits are allowed, since the mirror bits sit above the id. Tile 5
            // mirrored left to right is 2147483653, which a signed 32-bit integer could not hold.
            if (!Reader::wholeNumber(e, v) || v < 0 || v > 0xFFFFFFFFll) {
                r.error(where, "tile " + std::to_string(i) + " is not a tile id");
                return;
            }
            gids.push_back(static_cast<uint32_t>(v));
        }
    } else if (encoding == "base64") {
        if (!compression.empty()) {
            r.error(where, "is compressed with " + compression +
                               "; save tile layers as CSV or uncompressed base64 (Map Properties, Tile Layer Format)");
            return;
        }
        if (!data->is_string()) {
            r.error(where, "\"data\" must be a base64 string");
            return;
        }
        const std::string& s = data->get_ref<const std::string&>();
        std::vector<uint8_t> bytes;
        bytes.reserve(s.size() * 3 / 4);
        // Each character brings 6 bits into `acc`, and a byte is taken out as soon as 8 are there.
        // For "AQAAAA==", A and Q are 0 and 16: 12 bits, whose top 8 give byte 1, with 4 bits left
        // over. The remaining characters complete 1, 0, 0, 0, which is tile id 1.
        uint32_t acc = 0;
        int bits = 0;
        for (char c : s) {
            int v;
            if (c >= 'A' && c <= 'Z') v = c - 'A';
            else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
            else if (c >= '0' && c <= '9') v = c - '0' + 52;
            else if (c == '+') v = 62;
            else if (c == '/') v = 63;
            else if (c == '=') break;
            else if (c == '\n' || c == '\r' || c == ' ') continue;
            else {
                r.error(where, "\"data\" is not valid base64");
                return;
            }
            // Old bits run off the top of the unsigned value. That is harmless: after a byte is
            // taken, fewer than 8 bits are still needed, and they are the lowest ones.
            acc = (acc << 6) | static_cast<uint32_t>(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bytes.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
            }
        }
        // Each id takes 4 bytes. The exact match also catches data that stops in the middle of an
        // id, and makes every index in the loop below valid.
        if (bytes.size() != cells * 4) {
            r.error(where, "holds " + std::to_string(bytes.size() / 4) + " tiles, but " + std::to_string(layer.width) +
                               " x " + std::to_string(layer.height) + " needs " + std::to_string(cells));
            return;
        }
        // The bytes are little-endian whatever the machine is, so they are put together by shifts
        // and not copied. 05 00 00 80 gives 0x80000005, tile 5 with the top mirror bit set. Each
        // byte is widened to uint32_t first, so the shift by 24 does not touch a sign bit.
        gids.resize(cells);
        for (size_t i = 0; i < cells; ++i)
            gids[i] = static_cast<uint32_t>(bytes[i * 4]) | static_cast<uint32_t>(bytes[i * 4 + 1]) << 8 |
                      static_cast<uint32_t>(bytes[i * 4 + 2]) << 16 | static_cast<uint32_t>(bytes[i * 4 + 3]) << 24;
    } else {
        r.error(where, "has the unknown encoding \"" + encoding + "\"");
        return;
    }
    // Assigned only once the whole layer has decoded, so `gids` holds either every cell or none.
    // checkGids relies on this when it works out cell positions.
    layer.gids = std::move(gids);
}

void readObject(Reader& r, const json& o, const std::string& layerName, TiledObject& obj) {
    const std::string fallbackWhere = layerName + ", an object";
    // The id and name are read under a general label, because the exact label for later messages
    // is made from them. An id of 0 means it could not be read, and the general label then stays
    // in use.
    obj.id = r.integer(o, "id", fallbackWhere, 1, std::numeric_limits<int32_t>::max(), 0);
    obj.name = r.text(o, "name", fallbackWhere);
    const std::string where = obj.id > 0 ? objectWhere(obj.id, obj.name) : fallbackWhere;
    obj.type = o.contains("type") ? r.text(o, "type", where) : r.text(o, "class", where);
    obj.x = r.number(o, "x", where, 0.0, true);
    obj.y = r.number(o, "y", where, 0.0, true);
    obj.width = r.number(o, "width", where, 0.0);
    obj.height = r.number(o, "height", where, 0.0);
    // Only reported: the size is kept and reading goes on, as the error alone stops the map from
    // being returned.
    if (obj.width < 0 || obj.height < 0) r.error(where, "has a negative size");
    obj.rotation = r.number(o, "rotation", where, 0.0);
    obj.visible = r.flag(o, "visible", where, true);
    obj.properties = r.properties(o, where);
    // An object made from a template lists only what differs from it, so the fields read above may
    // be incomplete. It is refused instead of being loaded with default values.
    if (o.contains("template")) {
        r.error(where, "uses an object template; detach it (Detach Template) so the map holds the object itself");
    }
    auto points = [&](const char* key) {
        // `o` is const, and operator[] on a const object needs the key to exist. Call this only
        // after contains(key), as both uses below do.
        const json& arr = o[key];
        if (!arr.is_array()) {
            r.error(where, std::string("\"") + key + "\" must be an array of points");
            return;
        }
        if (static_cast<int>(arr.size()) > r.limits().maxPolygonPoints) {
            r.error(where, "has " + std::to_string(arr.size()) + " points, more than " +
                               std::to_string(r.limits().maxPolygonPoints));
            return;
        }
        for (const json& p : arr) {
            if (!p.is_object()) {
                r.error(where, "a point must be an object with x and y");
                return;
            }
            obj.points.push_back({r.number(p, "x", where, 0.0, true), r.number(p, "y", where, 0.0, true)});
        }
    };
    // The shape is told by which key is present, and the first match wins. An object with none of
    // these keys keeps the shape that TiledObject starts with.
    if (o.contains("polygon")) {
        obj.shape = TiledObject::Shape::Polygon;
        points("polygon");
        if (obj.points.size() < 3) r.error(where, "is a polygon of fewer than 3 points");
    } else if (o.contains("polyline")) {
        obj.shape = TiledObject::Shape::Polyline;
        points("polyline");
    } else if (r.flag(o, "ellipse", where, false)) {
        obj.shape = TiledObject::Shape::Ellipse;
    } else if (r.flag(o, "point", where, false)) {
        obj.shape = TiledObject::Shape::Point;
    } else if (o.contains("text")) {
        obj.shape = TiledObject::Shape::Text;
    } else if (o.contains("gid")) {
        obj.shape = TiledObject::Shape::Tile;
        int64_t g = 0;
        // The mirror bits stay in `gid`; code that wants the plain tile number has to mask them
        // off, as tilesetFor does.
        if (!Reader::wholeNumber(o["gid"], g) || g < 0 || g > 0xFFFFFFFFll) r.error(where, "\"gid\" is not a tile id");
        else obj.gid = static_cast<uint32_t>(g);
    }
}

// Checks a property list's object references against the map's object ids.
void checkReferences(Reader& r, const TiledProperties& props, const std::string& where, const std::set<int>& ids) {
    for (const auto& p : props.items) {
        // 0 stands for no object and is accepted. The cast to int loses nothing, because
        // Reader::value has already limited object references to 32 bits.
        if (p.type == TiledProperty::Type::Object && p.integer != 0 && !ids.count(static_cast<int>(p.integer)))
            r.error(where + ", property \"" + p.name + "\"",
                    "refers to object " + std::to_string(p.integer) + ", which the map does not have");
        if (p.type == TiledProperty::Type::Class && p.members) checkReferences(r, *p.members, where, ids);
    }
}

namespace fs = std::filesystem;

// A path made absolute with every link and "..": where the file really is.
fs::path realPlace(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) absolute = p;
    fs::path real = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : real;
}

// Compares whole path components, not characters: /game/maps holds /game/maps/tiles/a.png but not
// /game/maps-old/a.png, although the texts start alike. Both paths should come from realPlace,
// because ".." would be compared here as an ordinary name.
bool isInside(const fs::path& file, const fs::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty() && std::next(d) == folder.end()) break;  // a trailing slash
        if (f == file.end() || *f != *d) return false;
    }
    // Something must be left over after the folder's own components, so a folder does not count as
    // lying inside itself.
    return f != file.end();
}

class MapReader {
public:
    // Holds references to `errors`, `read` and `limits`, which must outlive the object. The
    // allowed folders are resolved once here, with links followed, so that mayUse compares like
    // with like.
    MapReader(const std::string& path, std::vector<std::string>& errors, const TiledFileReader& read,
              const TiledLimits& limits)
        : r_(path, errors, limits), errors_(errors), read_(read), limits_(limits) {
        map_.path = path;
        folders_.push_back(realPlace(folderOf(path)));
        for (const auto& f : limits.referenceFolders) folders_.push_back(realPlace(f));
    }

    // Stops early only where going on would make no sense: no bytes, no JSON, another kind of
    // file, or a map over the size limit. Other errors are gathered to the end. Tilesets and
    // layers must be read before the two checks, and the count is looked at last.
    std::optional<TiledMap> run() {
        auto bytes = read_(map_.path);
        if (!bytes) {
            r_.error("", "cannot be read (no such file, or not a file)");
            return std::nullopt;
        }
        json j;
        if (!r_.parse(*bytes, j)) return std::nullopt;
        if (!j.is_object()) {
            r_.error("", "is not a Tiled map (the top is not a JSON object)");
            return std::nullopt;
        }
        if (j.contains("type") && !(j["type"].is_string() && j["type"] == "map")) {
            r_.error("", "is not a Tiled map (\"type\" is not \"map\")");
            return std::nullopt;
        }
        map_.orientation = r_.text(j, "orientation", "", true);
        // An empty orientation was already reported as missing or of the wrong type, so it does
        // not earn a second message.
        if (!map_.orientation.empty() && map_.orientation != "orthogonal")
            r_.error("", "is " + map_.orientation + "; only orthogonal maps are supported");
        if (r_.flag(j, "infinite", "", false))
            r_.error("", "is infinite; untick \"Infinite\" in the map properties");
        map_.width = r_.integer(j, "width", "", 1, limits_.maxMapCells, 0);
        map_.height = r_.integer(j, "height", "", 1, limits_.maxMapCells, 0);
        if (map_.width > 0 && map_.height > 0 &&
            static_cast<int64_t>(map_.width) * map_.height > limits_.maxMapCells) {
            r_.error("", "is " + std::to_string(map_.width) + " x " + std::to_string(map_.height) +
                             " tiles, more than the " + std::to_string(limits_.maxMapCells) + " a map may have");
            return std::nullopt;
        }
        map_.tileWidth = r_.integer(j, "tilewidth", "", 1, 4096, 0);
        map_.tileHeight = r_.integer(j, "tileheight", "", 1, 4096, 0);
        map_.properties = r_.properties(j, "");
        readTilesets(j);
        if (auto it = j.find("layers"); it == j.end() || !it->is_array()) {
            r_.error("", "\"layers\" is missing or not an array");
        } else {
            readLayers(*it, 0, 0);
        }
        checkGids();
        checkIds();
        if (r_.count() > 0) return std::nullopt;
        // `map_` is a member, so without std::move it would be copied. It is emptied by this,
        // which makes run() good for one call per MapReader.
        return std::move(map_);
    }

private:
    static fs::path folderOf(const std::string& file) {
        fs::path parent = fs::path(file).parent_path();
        // A bare file name has an empty parent; "." makes it the current folder, so the result can
        // be resolved like any other path.
        return parent.empty() ? fs::path(".") : parent;
    }

    // A file the map names, `reference` as written, relative to `base` (the folder of the
    // file that names it). False, with an error naming it, when it lies outside every folder a
    // map may use: then it must not be opened.
    bool mayUse(Reader& r, const std::string& where, const std::string& reference, const fs::path& base) {
        // If `reference` is absolute, the / operator drops `base` and uses it alone, so absolute
        // names are judged by the same test. Links are resolved before comparing: what counts is
        // where the file is, not how the name is written.
        const fs::path real = realPlace(base / reference);
        for (const auto& folder : folders_)
            if (isInside(real, folder)) return true;
        std::string allowed = "the map's folder";
        const auto& more = limits_.referenceFolders;
        // Joins the list as a sentence: one extra folder gives "the map's folder or A", two give
        // "the map's folder, A or B".
        for (size_t i = 0; i < more.size(); ++i) allowed += (i + 1 == more.size() ? " or " : ", ") + quotedPath(more[i]);
        r.error(where, "names the file " + quotedPath(reference) + ", which lies outside " + allowed +
                           "; a map may use only files there");
        return false;
    }

    // File properties, wherever they are, name files the same way.
    void checkFileProperties(Reader& r, const TiledProperties& props, const std::string& where, const fs::path& base) {
        for (const auto& p : props.items) {
            const std::string here = where + (where.empty() ? "" : ", ") + "property \"" + p.name + "\"";
            // An empty value means that no file was chosen. Without the test it would resolve to
            // `base` itself and be reported as lying outside.
            if (p.type == TiledProperty::Type::File && !p.text.empty()) mayUse(r, here, p.text, base);
            if (p.type == TiledProperty::Type::Class && p.members) checkFileProperties(r, *p.members, here, base);
        }
    }

    // What a tileset names: its picture and its file properties, from the tileset's folder.
    void checkTilesetFiles(Reader& r, const TiledTileset& ts, const std::string& where, const fs::path& base) {
        if (!ts.image.empty()) mayUse(r, where + (where.empty() ? "" : ", ") + "\"image\"", ts.image, base);
        checkFileProperties(r, ts.properties, where, base);
        for (const auto& t : ts.tiles)
            checkFileProperties(r, t.properties, where + (where.empty() ? "" : ", ") + "tile " + std::to_string(t.id), base);
    }

    void readTilesets(const json& j) {
        auto it = j.find("tilesets");
        // A map without tilesets is valid as long as its layers are empty; checkGids reports any
        // tile it does use.
        if (it == j.end()) return;
        if (!it->is_array()) {
            r_.error("", "\"tilesets\" must be an array");
            return;
        }
        // The lowest id the next tileset may start at. After one at 1 with 100 tiles it is 101: a
        // start of 101 or 150 is fine, 90 is an overlap. This keeps the list sorted and free of
        // shared ids, which tilesetFor depends on.
        uint32_t nextFree = 1;
        for (const json& t : *it) {
            if (!t.is_object()) {
                r_.error("", "a tileset entry must be an object");
                continue;
            }
            TiledTileset ts;
            const int first = r_.integer(t, "firstgid", "a tileset", 1, static_cast<int>(TiledMap::kGidMask), 0);
            if (first <= 0) continue;
            ts.firstGid = static_cast<uint32_t>(first);
            const std::string where = "tileset at first id " + std::to_string(first);
            if (t.contains("source")) {
                ts.source = r_.text(t, "source", where);
                // A tileset that cannot be used is skipped and does not move `nextFree`, so the
                // next one is compared with the last good tileset.
                if (!readExternal(ts, where)) continue;
            } else {
                readTilesetBody(r_, t, where, ts);
                // An embedded tileset is part of the map file, so the names in it start from the
                // map's folder. One in its own file uses that file's folder instead.
                checkTilesetFiles(r_, ts, where, folderOf(map_.path));
            }
            if (ts.firstGid < nextFree) {
                r_.error(where, "overlaps the ids of the tileset before it");
                continue;
            }
            nextFree = ts.firstGid + static_cast<uint32_t>(ts.tileCount);
            map_.tilesets.push_back(std::move(ts));
        }
    }

    // Loads the tileset file named by `ts.source` into `ts`, whose firstGid is already set: that
    // number belongs to the map and is not in the tileset file. False means an error was reported
    // and `ts` must not be used.
    bool readExternal(TiledTileset& ts, const std::string& where) {
        if (ts.source.empty()) {
            r_.error(where, "\"source\" is empty");
            return false;
        }
        const std::string lower = ts.source.size() >= 4 ? ts.source.substr(ts.source.size() - 4) : ts.source;
        if (lower == ".tsx" || lower == ".TSX") {
            r_.error(where, quotedPath(ts.source) + " is an XML tileset; export it as a JSON tileset (.tsj)");
            return false;
        }
        // Comes before the read below, so that a refused name is not passed to the reader.
        if (!mayUse(r_, where, ts.source, folderOf(map_.path))) return false;
        const std::filesystem::path full = (std::filesystem::path(map_.path).parent_path() / ts.source).lexically_normal();
        // A second Reader, so that messages begin with the tileset's file and not the map's. It
        // writes to the same error list but has its own count, which is why each failure from here
        // on is also added to externalErrors_.
        Reader tr(full.string(), errors_, limits_);
        auto bytes = read_(full.string());
        if (!bytes) {
            tr.error("", "cannot be read; the map " + quotedPath(map_.path) + " names it as a tileset");
            ++externalErrors_;
            return false;
        }
        json j;
        if (!tr.parse(*bytes, j)) {
            ++externalErrors_;
            return false;
        }
        if (!j.is_object()) {
            tr.error("", "is not a Tiled tileset (the top is not a JSON object)");
            ++externalErrors_;
            return false;
        }
        if (j.contains("type") && !(j["type"].is_string() && j["type"] == "tileset")) {
            tr.error("", "is not a Tiled tileset (\"type\" is not \"tileset\")");
            ++externalErrors_;
            return false;
        }
        readTilesetBody(tr, j, "", ts);
        checkTilesetFiles(tr, ts, "", folderOf(full.string()));
        externalErrors_ += tr.count();
        return tr.count() == 0;
    }

    // Appends the layers to the map in file order, with the contents of a group in the group's
    // place. `ox` and `oy` are the summed offsets of the groups around them, 0 at the top: a layer
    // offset by 5 in a group offset by 10 ends up at 15.
    void readLayers(const json& layers, double ox, double oy) {
        for (const json& l : layers) {
            if (!l.is_object()) {
                r_.error("", "a layer must be an object");
                continue;
            }
            TiledLayer layer;
            layer.id = r_.integer(l, "id", "a layer", 1, std::numeric_limits<int32_t>::max(), 0);
            layer.name = r_.text(l, "name", layerWhere(layer.id, ""));
            const std::string where = layerWhere(layer.id, layer.name);
            // The JSON "type" says what sort of layer this is and only steers the branches below.
            // What TiledLayer calls `type` is the user's own class.
            const std::string type = r_.text(l, "type", where, true);
            layer.type = r_.text(l, "class", where);
            layer.visible = r_.flag(l, "visible", where, true);
            layer.opacity = r_.number(l, "opacity", where, 1.0);
            layer.offsetX = ox + r_.number(l, "offsetx", where, 0.0);
            layer.offsetY = oy + r_.number(l, "offsety", where, 0.0);
            layer.properties = r_.properties(l, where);
            if (type == "tilelayer") {
                layer.kind = TiledLayer::Kind::Tiles;
                layer.width = r_.integer(l, "width", where, 1, limits_.maxMapCells, 0);
                layer.height = r_.integer(l, "height", where, 1, limits_.maxMapCells, 0);
                if (layer.width > 0 && layer.height > 0) {
                    if (static_cast<int64_t>(layer.width) * layer.height > limits_.maxMapCells)
                        r_.error(where, "is larger than a map may be");
                    else if (layer.width != map_.width || layer.height != map_.height)
                        r_.error(where, "is " + std::to_string(layer.width) + " x " + std::to_string(layer.height) +
                                            " tiles, but the map is " + std::to_string(map_.width) + " x " +
                                            std::to_string(map_.height));
                    else
                        readTileData(r_, l, where, layer);
                }
                // Pushed even after an error, so that the later checks still cover the layer's id
                // and properties. Its `gids` are then empty.
                map_.layers.push_back(std::move(layer));
            } else if (type == "objectgroup") {
                layer.kind = TiledLayer::Kind::Objects;
                auto objs = l.find("objects");
                if (objs == l.end() || !objs->is_array()) {
                    r_.error(where, "\"objects\" is missing or not an array");
                } else {
                    for (const json& o : *objs) {
                        if (!o.is_object()) {
                            r_.error(where, "an object must be a JSON object");
                            continue;
                        }
                        // Counted over the whole map, groups included, so the limit cannot be
                        // passed by spreading objects over many layers. Going over it ends this
                        // list of layers, and the error already makes the load fail.
                        if (++objectCount_ > limits_.maxObjects) {
                            r_.error(where, "the map holds more than " + std::to_string(limits_.maxObjects) + " objects");
                            return;
                        }
                        TiledObject obj;
                        readObject(r_, o, where, obj);
                        layer.objects.push_back(std::move(obj));
                    }
                }
                map_.layers.push_back(std::move(layer));
            } else if (type == "group") {
                auto inner = l.find("layers");
                if (inner == l.end() || !inner->is_array()) r_.error(where, "\"layers\" is missing or not an array");
                else readLayers(*inner, layer.offsetX, layer.offsetY);
            } else if (type == "imagelayer") {
                r_.error(where, "is an image layer; draw the picture with tiles or remove the layer");
            } else if (!type.empty()) {
                r_.error(where, "has the unknown layer type \"" + type + "\"");
            }
        }
    }

    // Every tile in a layer and every tile object names a tile some tileset has.
    void checkGids() {
        // Id 0 is asked about first because tilesetFor gives null for it too, and an empty cell is
        // not an error.
        auto known = [&](uint32_t gid) { return (gid & TiledMap::kGidMask) == 0 || map_.tilesetFor(gid); };
        for (const auto& l : map_.layers) {
            const std::string where = layerWhere(l.id, l.name);
            int reported = 0;
            for (size_t i = 0; i < l.gids.size(); ++i) {
                if (known(l.gids[i])) continue;
                // One missing tileset can spoil thousands of cells. Five are listed, the sixth
                // gives one closing message, and the rest of the layer is skipped.
                if (++reported > 5) {
                    r_.error(where, "has more tiles that no tileset holds");
                    break;
                }
                // Turns the index back into a column and a row: with width 10, index 23 is (3, 2).
                // The width cannot be 0 here, since `gids` is filled only for layers of at least
                // one cell.
                const size_t w = static_cast<size_t>(l.width);
                r_.error(where, "the tile at (" + std::to_string(i % w) + ", " + std::to_string(i / w) + ") has id " +
                                    std::to_string(l.gids[i] & TiledMap::kGidMask) + ", which no tileset holds");
            }
            for (const auto& o : l.objects)
                if (o.shape == TiledObject::Shape::Tile && (o.gid & TiledMap::kGidMask) != 0 && !known(o.gid))
                    r_.error(objectWhere(o.id, o.name), "shows tile id " + std::to_string(o.gid & TiledMap::kGidMask) +
                                                            ", which no tileset holds");
        }
    }

    // Ids are unique, and object references name objects that exist.
    void checkIds() {
        // All ids are gathered before any reference is checked, because an object may refer to one
        // that comes later or sits in another layer. Ids of 0 are failed reads that were already
        // reported; leaving them out avoids calling them duplicates.
        std::set<int> layerIds, objectIds;
        for (const auto& l : map_.layers) {
            if (l.id > 0 && !layerIds.insert(l.id).second) r_.error(layerWhere(l.id, l.name), "shares its id with another layer");
            for (const auto& o : l.objects)
                if (o.id > 0 && !objectIds.insert(o.id).second)
                    r_.error(objectWhere(o.id, o.name), "shares its id with another object");
        }
        checkReferences(r_, map_.properties, "map", objectIds);
        const fs::path base = folderOf(map_.path);
        checkFileProperties(r_, map_.properties, "map", base);
        for (const auto& l : map_.layers) {
            checkReferences(r_, l.properties, layerWhere(l.id, l.name), objectIds);
            checkFileProperties(r_, l.properties, layerWhere(l.id, l.name), base);
            for (const auto& o : l.objects) {
                checkReferences(r_, o.properties, objectWhere(o.id, o.name), objectIds);
                checkFileProperties(r_, o.properties, objectWhere(o.id, o.name), base);
            }
        }
        // Errors in tileset files were counted by their own Readers. This carries them over to the
        // map's count, which is the only one run() looks at; without it a map could be returned
        // with a tileset missing.
        if (externalErrors_ > 0) r_.error("", "its tilesets have errors (above)");
    }

    Reader r_;
    std::vector<std::string>& errors_;
    const TiledFileReader& read_;
    const TiledLimits& limits_;
    TiledMap map_;
    std::vector<fs::path> folders_;  // where the files a map names may lie: its own first
    // Kept as a member because readLayers calls itself for groups and the count has to go on
    // through all of them.
    int objectCount_ = 0;
    int externalErrors_ = 0;
};

}  // namespace

// Errors are appended and the list is not cleared, so one list can serve several loads. A returned
// map means that this call added none, and an empty result comes with at least one. The references
// are used only during the call.
std::optional<TiledMap> loadTiledMap(const std::string& path, std::vector<std::string>& errors,
                                     const TiledFileReader& read, const TiledLimits& limits) {
    return MapReader(path, errors, read, limits).run();
}

}  // namespace engine

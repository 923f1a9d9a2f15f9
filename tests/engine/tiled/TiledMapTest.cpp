// Reading Tiled maps: what a sound map yields, and that every authoring error is refused with a
// message naming the file and the layer or object.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TiledFixture.h"

using namespace engine;
using namespace tiledtest;
namespace fs = std::filesystem;

namespace {

// Ends each message with a newline, so a failure prints one message per line and a search for a
// fragment covers them all in one call. The printable-character check further down lets '\n'
// through for this reason.
std::string joined(const std::vector<std::string>& errors) {
    std::string all;
    for (auto& e : errors) all += e + "\n";
    return all;
}

// Loads the unspoilt fixture and compares it field by field. The checks that later lines index or
// dereference through are ASSERTs, which leave the test at once; the rest are EXPECTs, so one
// wrong value does not hide the others.
TEST(TiledMap, ReadsTilesFlipBitsShapesAndEveryPropertyType) {
    std::vector<std::string> errors;
    auto m = load(files(), errors);
    ASSERT_TRUE(m) << joined(errors);
    EXPECT_EQ(m->width, 4);
    EXPECT_EQ(m->height, 3);
    ASSERT_EQ(m->tilesets.size(), 1u);
    const TiledTileset& ts = m->tilesets[0];
    EXPECT_EQ(ts.source, "tiles.tsj");
    EXPECT_EQ(ts.tileCount, 3);
    ASSERT_NE(ts.tile(1), nullptr);
    EXPECT_EQ(ts.tile(1)->type, "wall");
    EXPECT_EQ(ts.tile(1)->properties.find("solid")->integer, 1);
    // Tile 0 lies inside the count of 3 and still yields null, so a caller has to test the pointer
    // even for an id that is in range.
    EXPECT_EQ(ts.tile(0), nullptr);

    ASSERT_EQ(m->layers.size(), 2u);
    const TiledLayer& ground = m->layers[0];
    EXPECT_EQ(ground.kind, TiledLayer::Kind::Tiles);
    EXPECT_EQ(ground.gid(0, 1), 2u);
    // gid() takes column, then row, and returns the id with its flip bits still set. Code that
    // wants the bare id has to mask them off first.
    EXPECT_EQ(ground.gid(1, 1), TiledMap::kFlipX | 1u);
    EXPECT_EQ(ground.gid(2, 1), 0u);
    EXPECT_EQ(ground.gid(9, 9), 0u) << "outside the layer reads empty";
    // Starts at -1 so that the 0 expected below can only have been written by tilesetFor. The id
    // passed in still carries kFlipX, so the lookup must ignore the flip bits: the bare id 1 is
    // the tileset's first tile, local id 0.
    int local = -1;
    EXPECT_EQ(m->tilesetFor(ground.gid(1, 1), &local), &ts);
    EXPECT_EQ(local, 0);

    const TiledLayer& things = m->layers[1];
    ASSERT_EQ(things.objects.size(), 5u);
    EXPECT_EQ(things.objects[0].shape, TiledObject::Shape::Rectangle);
    EXPECT_EQ(things.objects[0].type, "gate");
    EXPECT_DOUBLE_EQ(things.objects[0].rotation, 90.0);
    EXPECT_EQ(things.objects[1].shape, TiledObject::Shape::Point);
    EXPECT_EQ(things.objects[2].shape, TiledObject::Shape::Ellipse);
    EXPECT_EQ(things.objects[3].shape, TiledObject::Shape::Polygon);
    EXPECT_EQ(things.objects[3].points.size(), 3u);
    EXPECT_EQ(things.objects[4].shape, TiledObject::Shape::Tile);
    EXPECT_EQ(things.objects[4].gid, TiledMap::kFlipY | 2u);

    const TiledProperties& p = things.objects[1].properties;
    using T = TiledProperty::Type;
    EXPECT_EQ(p.find("opens")->type, T::Object);
    // An object property keeps the id of its target in integer, and the map turns that id into the
    // object. Here it leads from the second object to the one named "door".
    EXPECT_EQ(m->object(static_cast<int>(p.find("opens")->integer))->name, "door");
    EXPECT_EQ(p.find("count")->integer, 3);
    EXPECT_DOUBLE_EQ(p.find("speed")->number, 1.5);
    EXPECT_EQ(p.find("shiny")->integer, 1);
    EXPECT_EQ(p.find("tint")->text, "#ff102030");
    EXPECT_EQ(p.find("icon")->type, T::File);
    EXPECT_EQ(p.find("label")->text, "gold");
    // A class property holds a nested property set in members, searched with the same find().
    // propertyType carries the name of the class, while type only says that it is one.
    const TiledProperty* drop = p.find("drop");
    ASSERT_EQ(drop->type, T::Class);
    EXPECT_EQ(drop->propertyType, "Drop");
    EXPECT_EQ(drop->members->find("kind")->text, "coin");
    EXPECT_EQ(drop->members->find("n")->type, T::Int);
    EXPECT_EQ(drop->members->find("chance")->type, T::Float);
    // Compares addresses: layerOfObject returns the element inside m->layers, not a copy, so the
    // pointer is good only as long as that vector is left alone.
    EXPECT_EQ(m->layerOfObject(3), &things);
    EXPECT_EQ(m->properties.find("title")->text, "yard");
}

// Changes three things in one map: how the ground layer's ids are encoded, where the tileset lives
// and how deep the object layer sits. The expected values match those of the plain fixture, apart
// from the empty source and the offset.
TEST(TiledMap, ReadsUncompressedBase64AndEmbeddedTilesetsAndGroups) {
    json m = map();
    // The ground layer's 12 ids as little-endian bytes, in base64.
    m["layers"][0].erase("data");
    m["layers"][0]["encoding"] = "base64";
    // 12 ids of 4 bytes make 48 bytes, which base64 writes as 64 characters without padding. A
    // changed id must keep that length, or the layer no longer fills its 4 x 3 cells.
    m["layers"][0]["data"] = "AQAAAAEAAAABAAAAAQAAAAIAAAABAACAAAAAAAMAAAABAAAAAQAAAAEAAAABAAAA";
    json embedded = tileset();
    embedded.erase("type");
    // An embedded tileset carries its firstgid beside its own fields. With 1, map id 1 is local
    // tile 0, so the ids in the ground layer keep their meaning.
    embedded["firstgid"] = 1;
    m["tilesets"] = json::array({embedded});
    json group = {{"id", 7}, {"name", "group"}, {"type", "group"}, {"offsetx", 5}, {"offsety", 0},
                  {"layers", json::array({m["layers"][1]})}};
    // The group was built from a copy of the object layer, so overwriting the slot loses nothing.
    // Wrapping and replacing must stay in this order.
    m["layers"][1] = group;
    std::vector<std::string> errors;
    auto loaded = load(files(m), errors);
    ASSERT_TRUE(loaded) << joined(errors);
    EXPECT_EQ(loaded->layers[0].gid(1, 1), TiledMap::kFlipX | 1u);
    EXPECT_EQ(loaded->layers[0].gid(3, 1), 3u);
    EXPECT_TRUE(loaded->tilesets[0].source.empty());
    // The group itself does not appear in the result: its child takes the place in the list, and
    // the group's offset of 5 is carried down to it.
    ASSERT_EQ(loaded->layers.size(), 2u);
    EXPECT_EQ(loaded->layers[1].name, "things");
    EXPECT_DOUBLE_EQ(loaded->layers[1].offsetX, 5.0);
}

struct Broken {
    // Shown in the trace of a failing case, and also compared by the loop below: the text "missing
    // file" selects an extra step, so renaming that case means changing both places.
    const char* what;
    std::function<void(json& map, json& tileset, Files& files)> spoil;
    std::vector<std::string> expected;  // each must appear in one message
};

// Each row breaks one thing in an otherwise sound map, so the fragments it expects can be traced
// to that one change. A new row needs a spoiler and the pieces of text that name the file, the
// place and the problem.
TEST(TiledMap, RefusesEachAuthoringErrorNamingFileAndPlace) {
    const std::vector<Broken> cases = {
        {"missing file", [](json&, json&, Files& f) { f.bytes.erase("levels/yard.tmj"); },
         {"levels/yard.tmj", "cannot be read"}},
        {"bad JSON", [](json&, json&, Files& f) { f.bytes["levels/yard.tmj"] = "{\"width\": 4,"; },
         {"levels/yard.tmj", "not valid JSON"}},
        {"deep nesting", [](json&, json&, Files& f) { f.bytes["levels/yard.tmj"] = std::string(100000, '['); },
         {"levels/yard.tmj", "nest"}},
        {"unknown tileset", [](json& m, json&, Files&) { m["tilesets"][0]["source"] = "nope.tsj"; },
         {"levels/nope.tsj", "cannot be read"}},
        {"XML tileset", [](json& m, json&, Files&) { m["tilesets"][0]["source"] = "tiles.tsx"; },
         {"tiles.tsx", "JSON tileset"}},
        {"tile id beyond the tileset", [](json& m, json&, Files&) { m["layers"][0]["data"][6] = 9; },
         {"levels/yard.tmj", "layer 1 \"ground\"", "(2, 1)", "id 9"}},
        {"tile object beyond the tileset", [](json& m, json&, Files&) { m["layers"][1]["objects"][4]["gid"] = 40; },
         {"object 5", "tile id 40"}},
        {"short layer data", [](json& m, json&, Files&) { m["layers"][0]["data"].erase(0); },
         {"layer 1 \"ground\"", "has 11 tiles", "needs 12"}},
        {"tile id not a number", [](json& m, json&, Files&) { m["layers"][0]["data"][0] = "x"; },
         {"layer 1 \"ground\"", "tile 0"}},
        {"compressed layer", [](json& m, json&, Files&) {
             m["layers"][0]["encoding"] = "base64";
             m["layers"][0]["compression"] = "zlib";
             // The message is expected to name the compression, so the content of this string
             // plays no part in what is checked.
             m["layers"][0]["data"] = "eJw=";
         },
         {"layer 1 \"ground\"", "zlib"}},
        {"wrong property type", [](json& m, json&, Files&) {
             // Property 1 is "count", declared as an int, so a string value contradicts its
             // declared type.
             m["layers"][1]["objects"][1]["properties"][1]["value"] = "three";
         },
         {"object 2", "property \"count\"", "int"}},
        {"unknown property type", [](json& m, json&, Files&) {
             m["layers"][1]["objects"][1]["properties"][1]["type"] = "vector";
         },
         {"object 2", "\"vector\""}},
        {"reference to a missing object", [](json& m, json&, Files&) {
             // The fixture's five objects do not include an id 77, so the reference has the right
             // type but no target.
             m["layers"][1]["objects"][1]["properties"][0]["value"] = 77;
         },
         {"levels/yard.tmj", "object 2", "property \"opens\"", "object 77"}},
        {"duplicate object id", [](json& m, json&, Files&) { m["layers"][1]["objects"][2]["id"] = 1; },
         {"object 1", "shares its id"}},
        {"duplicate property", [](json& m, json&, Files&) {
             // Property 1 is already called "count"; renaming its neighbour makes two of that name
             // on one object.
             m["layers"][1]["objects"][1]["properties"][2]["name"] = "count";
         },
         {"object 2", "\"count\"", "twice"}},
        {"map too large", [](json& m, json&, Files&) {
             // 5000 x 5000 is 25,000,000 cells, while the layers keep their old size. The refusal
             // has to quote the map's own dimensions.
             m["width"] = 5000;
             m["height"] = 5000;
         },
         {"levels/yard.tmj", "5000 x 5000", "more than"}},
        {"layer of another size", [](json& m, json&, Files&) { m["layers"][0]["width"] = 3; },
         {"layer 1 \"ground\"", "3 x 3", "4 x 3"}},
        {"infinite map", [](json& m, json&, Files&) { m["infinite"] = true; }, {"infinite"}},
        {"isometric map", [](json& m, json&, Files&) { m["orientation"] = "isometric"; }, {"orthogonal"}},
        {"image layer", [](json& m, json&, Files&) {
             // Appended behind the two sound layers with an id of its own, so "layer 9" in the
             // message can only mean this one.
             m["layers"].push_back({{"id", 9}, {"name", "sky"}, {"type", "imagelayer"}, {"image", "sky.png"}});
         },
         {"layer 9 \"sky\"", "image layer"}},
        {"object template", [](json& m, json&, Files&) { m["layers"][1]["objects"][0]["template"] = "z.tx"; },
         {"object 1 \"door\"", "template"}},
        {"tileset tile beyond its count", [](json&, json& t, Files&) { t["tiles"][0]["id"] = 3; },
         {"levels/tiles.tsj", "\"id\" is 3"}},
        {"tileset without a tile size", [](json&, json& t, Files&) { t.erase("tilewidth"); },
         {"levels/tiles.tsj", "\"tilewidth\" is missing"}},
        {"not a map", [](json&, json&, Files& f) { f.bytes["levels/yard.tmj"] = "[1, 2]"; }, {"not a Tiled map"}},
        {"huge number", [](json& m, json&, Files&) { m["width"] = 1e300; }, {"\"width\""}},
        {"object with a negative size", [](json& m, json&, Files&) { m["layers"][1]["objects"][0]["width"] = -3; },
         {"object 1 \"door\"", "negative size"}},
        {"empty polygon", [](json& m, json&, Files&) { m["layers"][1]["objects"][3]["polygon"] = json::array(); },
         {"'levels/yard.tmj': object 4", "fewer than 3 points"}},
        {"raw bytes where JSON breaks", [](json&, json&, Files& f) { f.bytes["levels/yard.tmj"] = "{\"width\": \xff\x1b[2J"; },
         {"'levels/yard.tmj'", "not valid JSON", "\\xff"}},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for every case, because a spoiler changes them in place and its damage would
        // otherwise reach the next case.
        json m = map(), t = tileset();
        Files f;
        // Spoil the JSON first, then lay out the files, then let a case touch the bytes.
        c.spoil(m, t, f);
        Files laid = files(m, t);
        // Bytes set by a case win over the file laid out from the JSON, which is how text that is
        // not valid JSON gets in at all.
        for (auto& [k, v] : f.bytes) laid.bytes[k] = v;
        // The merge above can add or replace a file but not remove one, so erasing from f leaves
        // laid untouched. The missing-file case is therefore recognised by its name and the map
        // taken out here.
        if (std::string(c.what) == "missing file") laid.bytes.erase("levels/yard.tmj");
        std::vector<std::string> errors;
        EXPECT_FALSE(load(laid, errors));
        const std::string all = joined(errors);
        // Each fragment is sought separately in the joined text, so the fragments may stand in any
        // order and in different messages.
        for (const std::string& e : c.expected) EXPECT_NE(all.find(e), std::string::npos) << "no \"" << e << "\" in:\n" << all;
        // Messages quote input, so bytes such as 0xff or an escape character must come out as
        // printable text like \xff. Reading through unsigned char makes 0xff count as 255, not as
        // a negative number.
        for (unsigned char ch : all) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << "a raw byte in:\n" << all;
    }
}

// Puts two unrelated errors in one map, a tile id of 50 where the tileset has 3 tiles and a
// reference to an absent object 99. Loading must go on past the first; the lower bound of 2 leaves
// room for further messages.
TEST(TiledMap, ReportsEveryErrorOfAMapNotOnlyTheFirst) {
    json m = map();
    m["layers"][0]["data"][0] = 50;
    m["layers"][1]["objects"][1]["properties"][0]["value"] = 99;
    std::vector<std::string> errors;
    EXPECT_FALSE(load(files(m), errors));
    EXPECT_GE(errors.size(), 2u) << joined(errors);
}

// A reader that remembers every file it was asked for.
struct Watched {
    Files files;
    std::vector<std::string> asked;
    // The returned function holds a pointer to this Watched, which must outlive it and stay where
    // it is.
    TiledFileReader reader() {
        return [this](const std::string& p) {
            // Noted before the read, so a file that turns out not to exist still counts as asked
            // for.
            asked.push_back(p);
            return files.reader()(p);
        };
    }
};

TEST(TiledMap, FilesOutsideTheMapsFolderAndTheAllowedOnesAreRefusedUnopened) {
    struct Case {
        const char* what;
        std::function<void(json& map, json& tileset)> spoil;
        // Left empty for the accepted cases, where it is not looked at. The quotes are part of the
        // text, so the path must be reported whole and as the map wrote it.
        std::string reference;  // named in the message
        bool refused = true;
    };
    const Case cases[] = {
        {"a tileset at an absolute path", [](json& m, json&) { m["tilesets"][0]["source"] = "/etc/passwd"; }, "'/etc/passwd'"},
        {"a tileset above the map's folder", [](json& m, json&) { m["tilesets"][0]["source"] = "../../x/tiles.tsj"; },
         "'../../x/tiles.tsj'"},
        {"a way out and back in", [](json& m, json&) { m["tilesets"][0]["source"] = "../levels/tiles.tsj"; }, "", false},
        {"a tileset in an allowed folder", [](json& m, json&) { m["tilesets"][0]["source"] = "../assets/tiles.tsj"; }, "",
         false},
        {"a tileset picture elsewhere", [](json&, json& t) { t["image"] = "/etc/shadow"; }, "'/etc/shadow'"},
        {"an embedded tileset's picture elsewhere",
         [](json& m, json& t) {
             t["firstgid"] = 1;
             t["image"] = "../../../root/.ssh/id_rsa";
             // Replaces the reference to a tileset file with the tileset itself, so the picture's
             // path is now judged as part of the map file.
             m["tilesets"][0] = t;
         },
         "'../../../root/.ssh/id_rsa'"},
        {"a file property elsewhere", [](json& m, json&) { m["layers"][1]["objects"][1]["properties"][5]["value"] = "/dev/zero"; },
         "'/dev/zero'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json m = map(), t = tileset();
        c.spoil(m, t);
        Watched w;
        w.files = files(m, t);
        // Present in every case, so "../assets/tiles.tsj", which leads from levels to
        // assets/tiles.tsj, finds a real file. Likewise "../levels/tiles.tsj" comes back to
        // levels/tiles.tsj and is accepted.
        w.files.bytes["assets/tiles.tsj"] = t.dump();
        TiledLimits limits;
        limits.referenceFolders = {"assets"};
        std::vector<std::string> errors;
        auto loaded = loadTiledMap("levels/yard.tmj", errors, w.reader(), limits);
        const std::string all = joined(errors);
        EXPECT_EQ(!loaded, c.refused) << all;
        // Checked for refused and accepted cases alike: an error message is not enough if the file
        // was opened before the refusal.
        for (const auto& asked : w.asked)
            EXPECT_TRUE(asked == "levels/yard.tmj" || asked == "levels/tiles.tsj" || asked == "assets/tiles.tsj")
                << "opened " << asked;
        if (c.refused) {
            EXPECT_NE(all.find(c.reference), std::string::npos) << all;
            EXPECT_NE(all.find("outside the map's folder or 'assets'"), std::string::npos) << all;
        }
    }
}

TEST(TiledMap, ALinkInTheMapsFolderToAFileOutsideIsRefusedUnopened) {
    // The process id keeps test runs that go on at the same time out of each other's folders; the
    // remove_all below clears what an earlier run with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("dt-tiled-link-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "maps");
    fs::create_directories(root / "private");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before anything reads it.
    std::ofstream(root / "private" / "tiles.tsj") << tileset().dump();
    json m = map();
    m["layers"][1]["objects"][1]["properties"].erase(5);  // the file property names nothing real
    std::ofstream(root / "maps" / "yard.tmj") << m.dump();
    // The target comes first, the link second. By its path the tileset sits beside the map; only
    // following the link shows that it is in the private folder.
    fs::create_symlink(root / "private" / "tiles.tsj", root / "maps" / "tiles.tsj");
    std::vector<std::string> asked;
    auto disk = tiledDiskReader();
    auto watched = [&](const std::string& p) {
        asked.push_back(p);
        return disk(p);
    };
    std::vector<std::string> errors;
    EXPECT_FALSE(loadTiledMap((root / "maps" / "yard.tmj").string(), errors, watched));
    EXPECT_NE(joined(errors).find("names the file 'tiles.tsj', which lies outside the map's folder"), std::string::npos)
        << joined(errors);
    EXPECT_EQ(asked.size(), 1u) << "only the map itself was opened";
    // Linked the other way, a map folder that is itself a link is the map's folder all the same.
    fs::remove(root / "maps" / "tiles.tsj");
    fs::copy_file(root / "private" / "tiles.tsj", root / "maps" / "tiles.tsj");
    // The map's path now goes through linked-maps while the real files are in maps. Resolving
    // links on only one side of the comparison would make the tileset look as if it lay outside.
    fs::create_directory_symlink(root / "maps", root / "linked-maps");
    errors.clear();
    EXPECT_TRUE(loadTiledMap((root / "linked-maps" / "yard.tmj").string(), errors)) << joined(errors);
    // The checks on the way here are EXPECTs, so a failed one still reaches this cleanup.
    fs::remove_all(root);
}

TEST(TiledMap, AFileLargerThanTheCapIsRefusedByItsRealSizeWithoutBeingRead) {
    const fs::path file = fs::temp_directory_path() / ("dt-tiled-huge-" + std::to_string(getpid()) + ".tmj");
    {
        std::ofstream out(file);
        out << "{";
    }
    // 5 x 2^29 is 2684354560, beyond the 2147483647 a signed 32-bit number can hold, so a size
    // narrowed on its way to the message would show up. The ull suffix keeps the shift itself from
    // overflowing.
    const uintmax_t huge = 5ull << 29;  // 2.5 GiB, sparse: nothing of it is on the disk
    std::error_code ec;
    fs::resize_file(file, huge, ec);
    if (ec) GTEST_SKIP() << "cannot make a sparse file here: " << ec.message();
    auto read = tiledDiskReader(1000)(file.string());
    ASSERT_TRUE(read);
    // The one byte past the cap lets a caller tell a file that is too large from one of exactly
    // 1000 bytes, at the cost of 1001 bytes and not 2.5 GiB.
    EXPECT_EQ(read->size(), 1001u) << "the cap and one byte, no more";
    std::vector<std::string> errors;
    EXPECT_FALSE(loadTiledMap(file.string(), errors));
    ASSERT_EQ(errors.size(), 1u);
    // 33554432 is 32 x 1024 x 1024, the limit in force when none is passed. The first number must
    // be the size of the file, not the count of bytes read before stopping.
    EXPECT_NE(errors[0].find("the file is 2684354560 bytes, more than the 33554432"), std::string::npos) << errors[0];
    fs::remove(file);
}

}  // namespace

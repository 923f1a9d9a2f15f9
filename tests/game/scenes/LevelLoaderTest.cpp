// Mission maps as the game reads them: the shipped maps load and keep their rules, broken ones
// are refused naming file and object, walls merge into few boxes, and the real Tiled editor
// reads every shipped map to the same scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MissionScene.h"
#include "game/state/KEY.h"
#include "game/state/SceneIndex.h"
#include "support/TempPath.h"
#include "support/GameServices.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// readAs compares paths as plain text, so a path meant to match there has to be built from this
// same string.
const std::string kLevels = std::string(DEADTOWN_SOURCE_DIR) + "/assets/levels";

// The cases look for their fragments in this one text, so it does not matter which error, or how
// many of them, holds the words.
std::string joined(const std::vector<std::string>& errors) {
    std::string all;
    for (auto& e : errors) all += e + "\n";
    return all;
}

// A file that is missing or cut short makes parse throw, which fails the test that asked for it.
json readJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Every .tmj in the folder counts, template.tmj too, so a map dropped in here is tested without
// being listed. The iterator gives files in no set order; sorting makes each run go through them
// alike.
std::vector<std::string> shippedMaps() {
    std::vector<std::string> maps;
    for (auto& entry : fs::directory_iterator(kLevels))
        if (entry.path().extension() == ".tmj") maps.push_back(entry.path().string());
    std::sort(maps.begin(), maps.end());
    return maps;
}

// Reads `map` as if it were the file `name` beside the shipped tileset.
std::optional<engine::TiledMap> readAs(const std::string& name, const json& map, std::vector<std::string>& errors) {
    const std::string bytes = map.dump();
    const std::string path = kLevels + "/" + name;
    // Only the map's own path is answered from memory. Anything else the map refers to, such as
    // its tileset, still comes from disk, so a case spoils one file and leaves the rest as
    // shipped. The match is exact text, not the same file under another spelling.
    auto reader = [&](const std::string& p) -> std::optional<std::string> {
        if (p == path) return bytes;
        return engine::tiledDiskReader()(p);
    };
    return LevelLoader::read(path, errors, reader);
}

// Returns a reference into `map`, so assigning to the result edits the map itself. `nth` goes down
// only on objects of the class: with nth = 1 the first match compares 1 and leaves 0, and the
// second is returned. When there is none it throws, so a case whose object has gone from the
// shipped map fails instead of quietly spoiling nothing.
json& objectOf(json& map, const std::string& cls, int nth = 0) {
    for (auto& l : map["layers"])
        if (l["type"] == "objectgroup")
            for (auto& o : l["objects"])
                if (o["type"] == cls && nth-- == 0) return o;
    throw std::runtime_error("no " + cls);
}

// An object without a property list ends in the throw as well: indexing a mutable json adds the
// key as null, and a null has nothing to loop over.
json& propOf(json& object, const std::string& name) {
    for (auto& p : object["properties"])
        if (p["name"] == name) return p;
    throw std::runtime_error("no property " + name);
}

// Takes zombies in file order across all object layers until `count` runs out. A count of zero or
// less removes nothing. Callers pass zombiesIn(m) - 10 to leave exactly 10, whatever number the
// shipped map has.
void removeZombies(json& map, int count) {
    for (auto& l : map["layers"])
        if (l["type"] == "objectgroup") {
            auto& objs = l["objects"];
            for (auto it = objs.begin(); it != objs.end() && count > 0;) {
                if ((*it)["type"] == "zombie") {
                    // erase hands back the element after the removed one, so stepping on here as
                    // well would skip a zombie that directly follows another.
                    it = objs.erase(it);
                    --count;
                } else {
                    ++it;
                }
            }
        }
}

// The map is const, so a missing key is not filled in as it is in objectOf: every layer, and every
// object in an object layer, must have its "type".
int zombiesIn(const json& map) {
    int n = 0;
    for (auto& l : map["layers"])
        if (l["type"] == "objectgroup")
            for (auto& o : l["objects"]) n += o["type"] == "zombie";
    return n;
}

TEST(LevelLoader, EveryShippedMapLoadsWithItsMissionsRules) {
    const auto maps = shippedMaps();
    // Without this, an empty or misplaced folder would pass, as the loop below would have nothing
    // to check.
    ASSERT_GE(maps.size(), 4u);
    for (const auto& path : maps) {
        SCOPED_TRACE(path);
        std::vector<std::string> errors;
        EXPECT_TRUE(LevelLoader::read(path, errors)) << joined(errors);
    }
    // Path and number must turn back into each other, since the loader's rules for one mission,
    // such as mission 4's boss, depend on knowing which mission a file is.
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(LevelLoader::missionOf(LevelLoader::missionPath(m)), m);
    std::vector<std::string> errors;
    auto four = LevelLoader::read(LevelLoader::missionPath(4), errors);
    ASSERT_TRUE(four);
    int zombies = 0;
    for (auto& l : four->layers)
        for (auto& o : l.objects) zombies += o.type == "zombie";
    // The same least number the loader demands: the refusal case below leaves 84 and expects "at
    // least 85".
    EXPECT_GE(zombies, 85);
}

// A mission whose finish zone nothing reveals draws it, so the player sees where to go;
// mission 1 leaves it bare, its safe zone over it appearing once the kills are made.
TEST(LevelLoader, TheFinishZoneIsDrawnWhereNoSafeZoneRevealsIt) {
    engine::Engine engine;
    engine::PlatformServices services;
    ASSERT_EQ(startGameServices(engine, services), "");
    // Only the first entry spells out its type; the braces after it take the same one.
    for (auto [mission, drawn] : {std::pair{1, false}, {2, true}, {3, true}}) {
        SCOPED_TRACE(mission);
        // The mission scenes must have consecutive indices for this sum: mission 3 loads Mission1
        // + 2.
        engine.loadSceneNow(SceneIndex::Mission1 + mission - 1);
        engine::GameObject* zone = engine.scene().find("FinishZone");
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->getComponentInChildren<engine::SpriteRenderer>() != nullptr, drawn);
        bool safeZone = false;
        for (auto& o : engine.scene().objects()) safeZone |= o->name() == "SafeZone";
        // Exactly one of the two is expected: a drawn finish zone, or a SafeZone object in the
        // scene.
        EXPECT_EQ(safeZone, !drawn);
    }
    // KEY's values are static and outlive this engine, so they are put back for whichever test
    // runs next.
    KEY::resetToStartValuesForTests();
}

// One way to break a shipped map. `spoil` edits the parsed map in place, and each text in
// `expected` must turn up somewhere in the errors, in any order.
struct Broken {
    const char* what;
    const char* file;  // the mission map it starts from, and the name it is read as
    std::function<void(json&)> spoil;
    std::vector<std::string> expected;
};

TEST(LevelLoader, RefusesMapsThatBreakTheGamesRulesNamingFileAndObject) {
    // Each case makes a single kind of change to a map that otherwise loads, so the refusal can be
    // put down to it. The counts sit just past a limit where they can: mission 4 keeps 84 zombies,
    // one short of 85.
    const std::vector<Broken> cases = {
        {"unknown class", "mission2.tmj", [](json& m) { objectOf(m, "key")["type"] = "kye"; },
         {"mission2.tmj", "object", "unknown class \"kye\""}},
        {"object without a class", "mission2.tmj", [](json& m) { objectOf(m, "key")["type"] = ""; }, {"has no class"}},
        {"unknown property", "mission1.tmj",
         [](json& m) { objectOf(m, "zombie")["properties"].push_back({{"name", "speed"}, {"type", "int"}, {"value", 2}}); },
         {"property \"speed\"", "a zombie does not take"}},
        {"property of the wrong type", "mission1.tmj",
         [](json& m) { propOf(objectOf(m, "zombie"), "health") = {{"name", "health"}, {"type", "float"}, {"value", 2.5}}; },
         {"property \"health\" is of type float", "int"}},
        {"value below its least", "mission1.tmj",
         [](json& m) { propOf(objectOf(m, "zombie"), "health")["value"] = 0; }, {"\"health\" must be at least 1"}},
        {"unknown drop", "mission1.tmj",
         [](json& m) {
             // json::array says outright that the outer braces are a list; bare nested braces
             // could be taken for the object inside them.
             objectOf(m, "crate")["properties"] = json::array({{{"name", "drops"}, {"type", "string"}, {"value", "money, gold"}}});
         },
         {"\"gold\"", "no pickup"}},
        {"required property missing", "mission2.tmj",
         [](json& m) { objectOf(m, "finish_zone").erase("properties"); }, {"needs the property \"killZombies\""}},
        {"reference to the wrong class", "mission1.tmj",
         [](json& m) { propOf(objectOf(m, "mission_controller"), "safeZone")["value"] = objectOf(m, "finish_zone")["id"]; },
         {"\"safeZone\" must name a safe_zone"}},
        {"kill target beyond the zombies placed", "mission2.tmj",
         [](json& m) { removeZombies(m, zombiesIn(m) - 10); }, {"asks for 18 kills", "only 10 zombies"}},
        {"mission 1's targets apart", "mission1.tmj",
         [](json& m) { propOf(objectOf(m, "finish_zone"), "killZombies")["value"] = 15; },
         {"\"quest\" is 20", "asks for 15", "must be equal"}},
        {"mission 4 short of zombies", "mission4.tmj", [](json& m) { removeZombies(m, zombiesIn(m) - 84); },
         {"mission 4 places 84 zombies", "at least 85"}},
        {"mission 4 without its boss", "mission4.tmj",
         [](json& m) { objectOf(m, "mission_controller")["properties"] = json::array({propOf(objectOf(m, "mission_controller"), "quest")}); }, {"mission 4 needs", "\"boss\""}},
        {"two player starts", "mission3.tmj",
         [](json& m) {
             // A copy, not a reference: push_back may move the array's elements, and the new id
             // must not change the original. With an id of its own, the second start is wrong only
             // by being a second one.
             json copy = objectOf(m, "player_start");
             copy["id"] = 9999;
             m["layers"][3]["objects"].push_back(copy);
         },
         {"2 player_start"}},
        {"unknown layer property", "mission3.tmj",
         [](json& m) { m["layers"][1]["properties"] = json::array({{{"name", "solid"}, {"type", "bool"}, {"value", true}}}); },
         {"layer 2 \"walls\"", "\"solid\""}},
        {"a goal not written as one", "mission2.tmj",
         [](json& m) { propOf(objectOf(m, "key"), "goal")["value"] = "first until found"; },
         {"property \"goal\"", "\"first until found\" is not a goal", "until taken"}},
        {"a goal of another type", "mission2.tmj",
         [](json& m) { propOf(objectOf(m, "key"), "goal") = {{"name", "goal"}, {"type", "int"}, {"value", 1}}; },
         {"property \"goal\" is of type int", "string"}},
        {"a goal waiting for more kills than zombies", "mission3.tmj",
         [](json& m) { propOf(objectOf(m, "finish_zone"), "goal")["value"] = "2 after 99 kills"; },
         {"\"goal\" waits for 99 kills", "only 24 zombies"}},
        {"a way out pointed to before its kills", "mission1.tmj",
         [](json& m) { propOf(objectOf(m, "finish_zone"), "goal")["value"] = "1 after 10 kills"; },
         {"waits for 10 kills", "the zone asks for 20"}},
        {"another tileset", "mission3.tmj",
         [](json& m) { m["tilesets"].push_back({{"firstgid", 17}, {"source", "tileset.tsj"}}); }, {"2 tilesets"}},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case, so no edit carries over into the next.
        json map = readJson(kLevels + "/" + c.file);
        c.spoil(map);
        std::vector<std::string> errors;
        EXPECT_FALSE(readAs(c.file, map, errors));
        const std::string all = joined(errors);
        // The bytes came from memory, yet the error must name the path the map was read as, since
        // that is what a map maker has to go and open.
        EXPECT_NE(all.find(kLevels + "/" + c.file), std::string::npos) << all;
        for (const auto& e : c.expected) EXPECT_NE(all.find(e), std::string::npos) << "no \"" << e << "\" in:\n" << all;
    }
}

TEST(LevelLoader, SolidCellsMergeIntoFewBoxesCoveringExactlyThem) {
    // A frame with a block inside and a lone cell.
    const std::vector<std::string> rows = {"#########", "#.......#", "#..##...#", "#..##..##", "#.......#", "#########"};
    const int w = 9, h = static_cast<int>(rows.size());
    std::vector<bool> solid;
    // Flattened row by row, so cell (x, y) is at y * w + x: the lone cell (7, 3) is at 3 * 9 + 7 =
    // 34.
    for (auto& r : rows)
        for (char c : r) solid.push_back(c == '#');
    auto rects = LevelLoader::mergeSolid(w, h, solid);
    // Counts how many boxes lie on each cell. Solid cells must come to 1 and open ones to 0, so a
    // 2 shows boxes overlapping and a 0 on a wall shows a gap.
    std::vector<int> cover(solid.size(), 0);
    for (auto& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ++cover[y * w + x];
    for (size_t i = 0; i < solid.size(); ++i) EXPECT_EQ(cover[i], solid[i] ? 1 : 0) << "cell " << i;
    // Six are enough: two full rows of 9, two side columns of 4, the 2 by 2 block and the lone
    // cell.
    EXPECT_LE(rects.size(), 6u);
}

TEST(LevelLoader, AMissionWhoseMapFailsGoesBackToTheMenuWithTheErrors) {
    engine::Engine engine;
    engine::PlatformServices services;
    ASSERT_EQ(startGameServices(engine, services), "");
    const fs::path dir = privateTempPath("broken_map");
    fs::create_directories(dir);
    { std::ofstream(dir / "broken.tmj") << "{\"type\": \"map\", \"width\": "; }
    // The builder holds `dir` by reference and runs at the load below, so the folder and its
    // cut-off file must exist until then.
    engine.scenes().add(3, [&](engine::Scene& s) { MissionScene::buildFromFile(s, (dir / "broken.tmj").string()); });
    engine.loadSceneNow(3);
    EXPECT_FALSE(engine.scene().findWithTag("Player")) << "nothing of the mission is built";
    // The menu is looked at only after a frame has run; the check above comes first, while the
    // failed mission's load has just ended.
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.scene().index(), 0);
    engine::GameObject* message = engine.scene().find("MapError");
    ASSERT_TRUE(message) << "the menu says why";
    EXPECT_NE(message->getComponent<engine::ui::Text>()->text.find("broken.tmj"), std::string::npos);
    EXPECT_TRUE(MissionScene::anyFailed());
    fs::remove_all(dir);
    KEY::resetToStartValuesForTests();
}

// What a map reads to, as text, for comparing two files of the same map.
std::string summary(const engine::TiledMap& m) {
    std::string s = std::to_string(m.width) + "x" + std::to_string(m.height) + "\n";
    // Tiled writes properties sorted by name: their order carries no meaning.
    auto props = [&](const engine::TiledProperties& p) {
        std::vector<std::string> items;
        // Text, integer and number are all written, so a value that differs in any one of these
        // forms shows up.
        for (auto& i : p.items)
            items.push_back(" " + i.name + ":" + engine::TiledProperty::typeName(i.type) + "=" + i.text + "/" +
                            std::to_string(i.integer) + "/" + std::to_string(i.number));
        std::sort(items.begin(), items.end());
        std::string out;
        for (auto& i : items) out += i;
        return out;
    };
    for (auto& l : m.layers) {
        s += "layer " + std::to_string(l.id) + " " + l.name + props(l.properties) + "\n";
        for (uint32_t g : l.gids) s += std::to_string(g) + ",";
        // Each object starts a line of its own, after the single line with all the layer's gids,
        // so the comparison can point at one object. Positions are written with six decimals, and
        // smaller differences do not show.
        for (auto& o : l.objects)
            s += "\nobject " + std::to_string(o.id) + " " + o.name + " " + o.type + " " + std::to_string(o.x) + " " +
                 std::to_string(o.y) + " " + std::to_string(o.width) + " " + std::to_string(o.height) + " " +
                 std::to_string(static_cast<int>(o.shape)) + props(o.properties);
        s += "\n";
    }
    return s;
}

TEST(LevelLoader, TheRealTiledReadsEveryShippedMapToTheSameScene) {
    // A machine without the editor skips the test instead of failing it.
    if (std::system("command -v tiled > /dev/null 2>&1") != 0) GTEST_SKIP() << "Tiled is not installed";
    // The process id keeps two runs at the same time from writing over each other's files.
    const fs::path out = fs::temp_directory_path() / ("deadtown_tiled_" + std::to_string(::getpid()));
    fs::create_directories(out);
    for (const auto& path : shippedMaps()) {
        SCOPED_TRACE(path);
        // Exported beside the tileset, so the map names it the same way; not as .tmj, which
        // the other tests take for a shipped map.
        const fs::path exported = fs::path(kLevels) / (".roundtrip_" + std::to_string(::getpid()) + "_" +
                                                       fs::path(path).stem().string() + ".json");
        // The offscreen platform lets Qt start without a display. The quotes keep paths with
        // spaces whole in the shell.
        const std::string cmd = "QT_QPA_PLATFORM=offscreen tiled --export-map json '" + path + "' '" +
                                exported.string() + "' > '" + (out / "tiled.log").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::vector<std::string> e1, e2;
        auto original = engine::loadTiledMap(path, e1);
        auto again = engine::loadTiledMap(exported.string(), e2);
        // Removed before any ASSERT, because a failed ASSERT leaves the function at once and the
        // export would stay among the shipped maps.
        fs::remove(exported);
        ASSERT_EQ(status, 0) << "tiled could not export " << path;
        ASSERT_TRUE(original) << joined(e1);
        ASSERT_TRUE(again) << joined(e2);
        // Line by line, so a difference reads as one object or layer.
        std::istringstream a(summary(*original)), b(summary(*again));
        std::string la, lb;
        int line = 0;
        while (std::getline(a, la)) {
            ++line;
            ASSERT_TRUE(std::getline(b, lb)) << "the export ends early, at line " << line;
            // The first 300 characters are compared on their own so that an early difference
            // prints short; a gid line holds a whole layer. The full comparison after it catches
            // what differs further on.
            ASSERT_EQ(la.substr(0, 300), lb.substr(0, 300)) << "line " << line;
            ASSERT_EQ(la, lb) << "line " << line;
        }
        // The loop stops when the original runs out, so extra lines in the export are seen only by
        // asking for one more.
        EXPECT_FALSE(std::getline(b, lb)) << "the export has more: " << lb;
    }
    fs::remove_all(out);
}

}  // namespace

// Bad maps, each refused alike by the map check authors run (check_level) and by the game
// when it opens the map as a mission: the same messages, naming the file and the object.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "game/scenes/MissionScene.h"
#include "game/state/KEY.h"
#include "integration/Deadtown.h"
#include "support/GameServices.h"

namespace {

using json = nlohmann::json;

const std::string kAssets = DEADTOWN_SOURCE_DIR "/assets";

// The arena, laid out in a folder of its own with the game's tileset named by its real place.
json arena() {
    std::ifstream in(kAssets + "/levels/arena.tmj");
    json m = json::parse(in);
    m["tilesets"][0]["source"] = kAssets + "/levels/tileset.tsj";
    return m;
}

json& objects(json& m) {
    for (auto& l : m["layers"])
        if (l["type"] == "objectgroup") return l["objects"];
    throw std::runtime_error("no object layer");
}

json& objectWithId(json& m, int id) {
    for (auto& o : objects(m))
        if (o["id"] == id) return o;
    throw std::runtime_error("no object " + std::to_string(id));
}

// `n` more zombies, stacked a pixel apart from object 2 on.
void addZombies(json& m, int n) {
    const json zombie = objectWithId(m, 2);
    for (int i = 0; i < n; ++i) {
        json z = zombie;
        z["id"] = 1000 + i;
        z["x"] = 224 + i % 64;
        z["y"] = 160 + i / 64;
        objects(m).push_back(z);
    }
}

// What the game says when it opens the map as a mission.
std::vector<std::string> gameErrors(const std::string& path) {
    engine::Engine engine;
    engine::PlatformServices services;
    EXPECT_EQ(startGameServices(engine, services), "");
    engine.scenes().add(3, [&](engine::Scene& s) { MissionScene::buildFromFile(s, path); });
    engine.loadSceneNow(3);
    std::vector<std::string> errors = MissionScene::takeErrors();
    services.destroy();
    KEY::resetToStartValuesForTests();
    return errors;
}

class BadMap : public ScratchDirTest {
protected:
    BadMap() : ScratchDirTest("dt-badmap-") {}
};

TEST_F(BadMap, TheMapCheckAndTheGameRefuseEachAlikeNamingFileAndObjects) {
    struct Case {
        const char* what;
        std::function<void(json& map, const fs::path& folder)> spoil;
        std::vector<std::string> expected;  // each in the messages of both
        std::string bytes = {};             // the file's bytes instead of the map's JSON
    };
    // Object 2 is a zombie at (224, 160) on open ground; the walls run along the map's edge.
    const Case cases[] = {
        {"two zombies on one spot",
         [](json& m, const fs::path&) {
             json twin = objectWithId(m, 2);
             twin["id"] = 900;
             twin["x"] = 225;
             objects(m).push_back(twin);
         },
         {"object 2 (zombie) and object 900 (zombie) overlap"}},
        {"a zombie inside a wall", [](json& m, const fs::path&) { objectWithId(m, 2)["x"] = 20; },
         {"object 2 (zombie) is placed inside the wall at tile (0, 2)"}},
        {"an activeRange beyond any map",
         [](json& m, const fs::path&) {
             for (auto& p : objectWithId(m, 2)["properties"])
                 if (p["name"] == "activeRange") p["value"] = 1e308;
         },
         {"object 2", "\"activeRange\" is 1e+308, more than the 10000"}},
        {"an empty polygon",
         [](json& m, const fs::path&) {
             objectWithId(m, 2)["polygon"] = json::array();
             objectWithId(m, 2).erase("point");
         },
         {"object 2", "fewer than 3 points"}},
        {"a tileset outside the map's folder and the assets",
         [](json& m, const fs::path&) { m["tilesets"][0]["source"] = "/etc/passwd"; },
         {"names the file '/etc/passwd', which lies outside the map's folder"}},
        // Zombies stacked a pixel apart: refused by their number before any of them is stepped.
        {"more bodies than play at 60 frames a second",
         [](json& m, const fs::path&) { addZombies(m, 2001); },
         {"places 2014 bodies", "more than the 2000 a map may have"}},
        {"more objects than a map may hold", [](json& m, const fs::path&) { addZombies(m, 4001); },
         {"the map holds more than 4000 objects"}},
        {"raw bytes in broken JSON", [](json&, const fs::path&) {}, {"not valid JSON", "\\xff"},
         "{\"type\": \"map\", \"width\": \xff\x1b[2J"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json m = arena();
        const fs::path folder = dir / ("map" + std::to_string(n++));
        fs::create_directories(folder);
        c.spoil(m, folder);
        const fs::path path = folder / "bad.tmj";
        std::ofstream(path, std::ios::binary) << (c.bytes.empty() ? m.dump(1) : c.bytes);

        RunResult check = deadtownTool(CHECK_LEVEL_BINARY, path.string());
        EXPECT_EQ(check.status, 1) << check.output;
        std::string game;
        for (const auto& e : gameErrors(path.string())) game += e + "\n";
        for (const std::string& e : c.expected) {
            EXPECT_NE(check.output.find(e), std::string::npos) << "check_level lacks \"" << e << "\":\n" << check.output;
            EXPECT_NE(game.find(e), std::string::npos) << "the game lacks \"" << e << "\":\n" << game;
        }
        EXPECT_EQ(check.output, game) << "the same words from both";
        EXPECT_EQ(check.output.find('\x1b'), std::string::npos);
    }
}

}  // namespace

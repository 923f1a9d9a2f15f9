// A map of the player's own played with --map: the template can be won, a broken map stops
// the run naming what is wrong, and what Tiled itself saves plays as the original does.
#include <functional>
#include <nlohmann/json.hpp>

#include "integration/Deadtown.h"

namespace {

using json = nlohmann::json;

const std::string kLevels = std::string(DEADTOWN_SOURCE_DIR) + "/assets/levels";

class CustomMapTest : public ScratchDirTest {
protected:
    CustomMapTest() : ScratchDirTest("dt-map-") {}

    // The autoplayer plays `map` with seed 3 in a store of its own; the report's JSON.
    json autoplay(const fs::path& map, const std::string& name) {
        const fs::path report = dir / (name + ".json");
        RunResult r = deadtown("--headless --autoplay --seed 3 --frames 36000 --data-dir " + (dir / name).string() +
                               " --map '" + map.string() + "' --report " + report.string());
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("autoplay done"), std::string::npos) << r.output;
        return json::parse(slurp(report), nullptr, false);
    }
    // A copy of the template beside the game's tileset (which it names by a relative path).
    fs::path templateCopy(const std::string& name, const std::function<void(json&)>& change = {}) {
        json m = json::parse(slurp(kLevels + "/template.tmj"));
        if (change) change(m);
        const fs::path out = dir / name;
        std::ofstream(out) << m.dump(1);
        return out;
    }
    void SetUp() override {
        ScratchDirTest::SetUp();
        fs::copy_file(kLevels + "/tileset.tsj", dir / "tileset.tsj");
        fs::copy_file(kLevels + "/tileset.png", dir / "tileset.png");
    }
};

json& firstOfClass(json& map, const std::string& type) {
    for (auto& l : map["layers"])
        if (l.contains("objects"))
            for (auto& o : l["objects"])
                if (o["type"] == type) return o;
    static json none;
    return none;
}

TEST_F(CustomMapTest, TheAutoplayerWinsTheTemplateAndOnlyTheMapsOwnKeyIsWritten) {
    json report = autoplay(kLevels + "/template.tmj", "won");
    ASSERT_TRUE(report.is_object());
    const json& played = report["run"]["missions"];
    ASSERT_EQ(played.size(), 1u) << report["run"].dump();
    EXPECT_EQ(played[0]["scene"], 11);
    EXPECT_EQ(played[0]["finished"], true) << report["run"].dump();
    EXPECT_EQ(report["scene"], 8) << "the results follow";
    const json& prefs = report["prefs"];
    ASSERT_TRUE(prefs.contains("map:template.tmj")) << prefs.dump();
    EXPECT_GE(prefs["map:template.tmj"].get<int>(), 2);
    for (auto& [key, value] : prefs.items())
        EXPECT_TRUE(key.rfind("STAR_MISSION_", 0) != 0 && key.rfind("UNLOCK_MISSION_", 0) != 0)
            << "the four missions' " << key << " was written";
}

TEST_F(CustomMapTest, ABrokenMapStopsAHeadlessRunNamingTheFileAndTheObject) {
    const fs::path broken = templateCopy("broken.tmj", [](json& m) {
        firstOfClass(m, "zombie")["properties"].push_back({{"name", "speed"}, {"type", "int"}, {"value", 9}});
    });
    RunResult r = deadtown("--headless --frames 60 --data-dir " + (dir / "data").string() + " --map " + broken.string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("broken.tmj': object 3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"speed\""), std::string::npos) << r.output;
}

TEST_F(CustomMapTest, WhatTheRealTiledSavesPlaysAsTheOriginalDoes) {
    if (std::system("command -v tiled > /dev/null 2>&1") != 0) GTEST_SKIP() << "Tiled is not installed";
    // The template as shipped, and a copy with a zombie moved next to the start.
    const fs::path original = templateCopy("original.tmj");
    const fs::path changed = templateCopy("changed.tmj", [](json& m) {
        json& z = firstOfClass(m, "zombie");
        z["x"] = 6 * 64;
        z["y"] = 8 * 64;
    });
    for (const fs::path& map : {original, changed}) {
        SCOPED_TRACE(map.string());
        const fs::path saved = dir / ("tiled-" + map.filename().string());
        const std::string cmd = "QT_QPA_PLATFORM=offscreen tiled --export-map json '" + map.string() + "' '" +
                                saved.string() + "' > '" + (dir / "tiled.log").string() + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir / "tiled.log");
        json a = autoplay(map, "a"), b = autoplay(saved, "b");
        ASSERT_TRUE(a.is_object() && b.is_object());
        // The same game, frame for frame: the record, the store (the map's key is named after
        // its file, so it is set aside) and the run.
        for (const char* part : {"frames", "KEY", "fight", "run", "activeObjectsByTag"})
            EXPECT_EQ(a[part], b[part]) << part;
        json pa = a["prefs"], pb = b["prefs"];
        EXPECT_EQ(pa["map:" + map.filename().string()], pb["map:" + saved.filename().string()]);
        pa.erase("map:" + map.filename().string());
        pb.erase("map:" + saved.filename().string());
        EXPECT_EQ(pa, pb);
        fs::remove_all(dir / "a");
        fs::remove_all(dir / "b");
    }
}

}  // namespace

/*
 * Builds a small mission level in memory and steps the engine by hand, so a test can place things,
 * let time pass and look at the outcome. Objects handed to build() are wrapped in map JSON, read
 * by the level loader, and built into scene 3 over the scaffold; one frame then runs. From there
 * frame() and seconds() move the game on, while the accessors look into the scaffold or the loaded
 * scene, so build() has to come before them. KEY and ModalDialogs keep state outside the fixture,
 * which is why they are reset both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "game/state/InputBindings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tiled/TiledMap.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "game/missions/QuestDialog.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MissionScaffold.h"
#include "game/state/InputBindings.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace missiontest {

using namespace engine;
using json = nlohmann::json;

// A 16 x 12 walled yard built as a mission scene is: the scaffold, then a map whose objects
// each test writes (tile coordinates; the survivor starts at tile (2, 2) unless moved). The
// map is read and built by the game's own loader.
class MissionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        ASSERT_EQ(startGameServices(engine, services), "");
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine.random().setSeed(5);
        engine.scenes().add(8, [](Scene& s) { s.createObject("Results"); });
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }

    // A point object of `cls` at the centre of tile (x, y).
    json point(const std::string& cls, int x, int y, json props = json::array()) {
        // The half tile moves from corner to centre: tile 2 becomes 2.5, which obj() turns into
        // pixel 160.
        return obj(cls, x + 0.5, y + 0.5, 0, 0, props, true);
    }
    // A rectangle from tile corner (x, y), `w` x `h` tiles.
    json rect(const std::string& cls, double x, double y, double w, double h, json props = json::array()) {
        return obj(cls, x, y, w, h, props, false);
    }
    static json prop(const std::string& name, const std::string& type, json value) {
        return {{"name", name}, {"type", type}, {"value", value}};
    }

    // Builds the yard with `objects` (a player start is added when missing) for `mission`.
    void build(std::vector<json> objects, int mission = 1) {
        // Set ahead of the load, so that whatever the scene builds already sees the right mission.
        KEY::currentMission = mission;
        bool hasStart = false;
        for (auto& o : objects) hasStart = hasStart || o["type"] == "player_start";
        if (!hasStart) objects.push_back(point("player_start", 2, 2));
        json map = yard(objects);
        const std::string tileset = std::string(DEADTOWN_SOURCE_DIR) + "/assets/levels/tileset.tsj";
        const std::string bytes = map.dump();
        // Answers for two paths: the map comes from the string just dumped, the tileset from the
        // source tree. It refers to locals of build(), so it must not be kept beyond this call.
        auto reader = [&](const std::string& path) -> std::optional<std::string> {
            if (path == "test/yard.tmj") return bytes;
            if (path == "test/tileset.tsj") return tiledDiskReader()(tileset);
            return std::nullopt;
        };
        std::vector<std::string> errors;
        auto read = LevelLoader::read("test/yard.tmj", errors, reader);
        ASSERT_TRUE(read) << (errors.empty() ? "" : errors.front());
        // The map is copied into the lambda because the scene is built later, when it is loaded;
        // `this` lets it hand the new scaffold back to the helpers.
        engine.scenes().add(3, [this, m = *read](Scene& s) {
            scaffold = MissionScaffold::build(s);
            std::vector<std::string> e;
            ASSERT_TRUE(LevelLoader::build(s, m, e));
        });
        engine.loadSceneNow(3);
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    // The half rounds to the nearest frame, so a product just under a whole number loses none: 0.8
    // s is 48 frames, 1.1 s is 66.
    void seconds(double s) { frame(static_cast<int>(s * 60.0 + 0.5)); }

    GameObject& player() { return *scaffold.player; }
    // Puts the survivor at the centre of tile (x, y) at once.
    void moveTo(double x, double y) {
        // Coordinates are used as given, with no half tile added: (2.5, 9.5) is the middle of tile
        // (2, 9), (12, 6) is a tile corner. World y grows upward while map rows grow downward,
        // hence the minus.
        player().getComponent<Rigidbody>()->setPosition({static_cast<float>(x), static_cast<float>(-y)});
    }
    GameObject& dialogObject() { return scaffold.questDialog->gameObject(); }
    bool dialogOpen() { return dialogObject().activeSelf(); }
    std::string dialogText() { return dialogObject().child(1)->getComponent<ui::Text>()->text; }
    std::string questLabel() {
        GameObject* label = engine.scene().find("txtQuest");
        return label ? label->getComponent<ui::Text>()->text : "";
    }
    GameObject* controls() {
        // Walks all objects instead of using find(), which does not return hidden ones; tests need
        // the controls while a dialog hides them.
        for (auto& o : engine.scene().objects())
            if (o->tag() == "GameController") return o.get();
        return nullptr;
    }
    bool soundPaused() { return engine.get<Audio>().paused(); }
    // Presses OK and waits the closing second out.
    void pressOK() {
        scaffold.questDialog->OK();
        seconds(1.1);
    }
    int loadedScene() { return engine.scene().index(); }

    Engine engine;
    PlatformServices services;
    MissionScaffold scaffold;

private:
    json obj(const std::string& cls, double x, double y, double w, double h, json props, bool isPoint) {
        // Ids stay unique across the fixture, so one object's property can refer to another by id.
        // Tiles become pixels at 64 each.
        json o = {{"id", nextId++}, {"name", ""}, {"type", cls}, {"x", x * 64}, {"y", y * 64},
                  {"width", w * 64}, {"height", h * 64}, {"rotation", 0}, {"visible", true}};
        if (isPoint) o["point"] = true;
        if (!props.empty()) o["properties"] = props;
        return o;
    }
    json yard(const std::vector<json>& objects) {
        const int w = 16, h = 12;
        json ground = json::array(), walls = json::array();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ground.push_back(1);
                // Cells are pushed row by row, as the map format expects. The border gets tile 9
                // and the inside 0, which means no tile.
                walls.push_back(x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 9 : 0);
            }
        auto layer = [&](int id, const char* name, json data) {
            return json{{"id", id}, {"name", name}, {"type", "tilelayer"}, {"width", w}, {"height", h},
                        {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", true}, {"data", data}};
        };
        return {{"type", "map"}, {"orientation", "orthogonal"}, {"infinite", false}, {"width", w}, {"height", h},
                {"tilewidth", 64}, {"tileheight", 64}, {"tilesets", json::array({{{"firstgid", 1}, {"source", "tileset.tsj"}}})},
                {"layers", json::array({layer(1, "ground", ground), layer(2, "walls", walls),
                                        {{"id", 3}, {"name", "objects"}, {"type", "objectgroup"}, {"objects", objects}}})}};
    }
    int nextId = 1;
};

}  // namespace missiontest

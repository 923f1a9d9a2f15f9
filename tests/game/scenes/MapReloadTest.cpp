// A map played with --map restarts when its maker saves it: a zombie moved in Tiled stands in
// its new place within a second; a save that breaks the map keeps the mission running with
// the errors on screen, until a good save restarts it again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/FileWatch.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "game/scenes/MapReload.h"
#include "game/state/CustomMap.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "game/state/SceneIndex.h"
#include "support/GameServices.h"
#include "support/TempPath.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kLevels = std::string(DEADTOWN_SOURCE_DIR) + "/assets/levels";

class MapReloadTest : public ::testing::TestWithParam<engine::FileWatch::Mode> {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        dir = privateTempPath(GetParam() == engine::FileWatch::Mode::Notify ? "reload-notify" : "reload-poll");
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(kLevels + "/tileset.tsj", dir / "tileset.tsj");
        map = json::parse(std::ifstream(kLevels + "/template.tmj"));
        path = (dir / "town.tmj").string();
        save();
        ASSERT_EQ(startGameServices(engine, services), "");
        watch = std::make_unique<engine::FileWatch>(GetParam());
        watch->install(engine);
        CustomMap::choose(path, "town");
        engine.loadSceneNow(SceneIndex::CustomMap);
        mark();
    }
    void TearDown() override {
        watch.reset();
        CustomMap::clear();
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        fs::remove_all(dir);
    }

    void save() {
        // A polled file must change in time or size: saves here are apart.
        usleep(20000);
        std::ofstream(path) << map.dump(1);
    }
    json& zombie() {
        for (auto& o : map["layers"][2]["objects"])
            if (o["type"] == "zombie") return o;
        throw std::runtime_error("no zombie");
    }
    // A mark in the running scene: gone when the scene restarts.
    void mark() { engine.scene().createObject("Mark"); }
    bool restarted() { return engine.scene().find("Mark") == nullptr; }
    // Frames up to a second and a bit, until the scene restarts; false if it did not.
    bool restartsWithinASecond() {
        for (int f = 0; f < 62; ++f) {
            engine.frame(1.0 / 60.0);
            if (restarted()) {
                mark();
                return true;
            }
        }
        return false;
    }
    engine::Vec2 firstZombie() {
        engine::GameObject* z = engine.scene().findWithTag("enemy");
        return z ? z->position() : engine::Vec2{-1, -1};
    }
    MapReload* reload() {
        engine::GameObject* o = engine.scene().find("MapReload");
        return o ? o->getComponent<MapReload>() : nullptr;
    }

    engine::Engine engine;
    engine::PlatformServices services;
    std::unique_ptr<engine::FileWatch> watch;
    fs::path dir;
    std::string path;
    json map;
};

TEST_P(MapReloadTest, ASaveRestartsTheMapAndABrokenSaveShowsItsErrorsUntilAGoodOne) {
    ASSERT_NE(reload(), nullptr);
    EXPECT_FLOAT_EQ(firstZombie().x, 9.0f);

    // The zombie moved in the editor, saved while the game was held still (a dialog open,
    // time stopped): the map starts again as a mission starts.
    engine.time().setTimeScale(0.0f);
    KEY::isAllEnemyActive = false;
    zombie()["x"] = 6 * 64;
    zombie()["y"] = 8 * 64;
    save();
    ASSERT_TRUE(restartsWithinASecond());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(KEY::isAllEnemyActive);
    EXPECT_FLOAT_EQ(firstZombie().x, 6.0f);
    EXPECT_FLOAT_EQ(firstZombie().y, -8.0f);

    // A save that breaks it: the mission goes on, the errors show.
    zombie()["properties"].push_back({{"name", "speed"}, {"type", "int"}, {"value", 9}});
    save();
    EXPECT_FALSE(restartsWithinASecond());
    ASSERT_NE(reload(), nullptr);
    ASSERT_FALSE(reload()->errors().empty());
    engine::GameObject* shown = engine.scene().find("MapErrorText");
    ASSERT_NE(shown, nullptr) << "the errors are on screen";
    const std::string text = shown->getComponent<engine::ui::Text>()->text;
    EXPECT_NE(text.find("town.tmj': object 3"), std::string::npos) << text;
    EXPECT_NE(text.find("\"speed\""), std::string::npos) << text;
    EXPECT_TRUE(engine.scene().findWithTag("Player")) << "still playing";

    // Mended: it restarts from the good map, the errors gone.
    zombie()["properties"].erase(zombie()["properties"].size() - 1);
    zombie()["x"] = 7 * 64;
    save();
    ASSERT_TRUE(restartsWithinASecond());
    EXPECT_FLOAT_EQ(firstZombie().x, 7.0f);
    EXPECT_EQ(engine.scene().find("MapErrorText"), nullptr);
    EXPECT_TRUE(reload()->errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Watches, MapReloadTest,
                         ::testing::Values(engine::FileWatch::Mode::Notify, engine::FileWatch::Mode::Poll),
                         [](const ::testing::TestParamInfo<engine::FileWatch::Mode>& p) {
                             return std::string(p.param == engine::FileWatch::Mode::Notify ? "Notify" : "Poll");
                         });

}  // namespace

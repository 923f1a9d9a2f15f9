// The endless night: waves that grow by their rule, from spawn points the survivor cannot
// see, one life, and a best score per map that only ever goes up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/tiled/TiledMap.h"
#include "engine/ui/Graphic.h"
#include "game/endless/EndlessBest.h"
#include "game/endless/EndlessController.h"
#include "game/endless/EndlessResults.h"
#include "game/endless/EndlessRun.h"
#include "game/endless/EndlessWaves.h"
#include "game/endless/SpawnReach.h"
#include "game/enemies/ZombieController.h"
#include "game/player/PlayerController.h"
#include "game/scenes/EndlessScene.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MapFolder.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "game/state/SceneIndex.h"
#include "support/GameServices.h"

using namespace engine;
using json = nlohmann::json;

// Pins the wave rule in two ways: exact rows at chosen waves, then a sweep of neighbouring waves
// for what must hold in between. The rows sit where the rule changes, on both sides of wave 10 and
// after the pace has reached its top.
TEST(EndlessWaves, EachWaveHasMoreZombiesAndMoreOfTheToughKindsWithABossEveryTenth) {
    struct Case {
        int n, zombies, green, white, red;
        bool boss;
        double every;
        float pace;
    };
    // Green, white and red add up to the zombies in each row, as in wave 10, where 18 + 12 + 6 =
    // 36. The pace stays at 1.0 through wave 10, then gains 0.04 a wave, so wave 20 has 1 + 10 x
    // 0.04 = 1.4, and waves 25 and 40 share the ceiling of 1.6.
    for (const Case c : {Case{1, 9, 0, 2, 7, false, 0.6, 1.0f}, Case{5, 21, 5, 7, 9, false, 0.6, 1.0f},
                         Case{10, 36, 18, 12, 6, true, 0.6, 1.0f}, Case{11, 41, 22, 14, 5, false, 0.35, 1.04f},
                         Case{20, 86, 47, 30, 9, true, 0.35, 1.4f}, Case{25, 111, 61, 38, 12, false, 0.35, 1.6f},
                         Case{40, 186, 102, 65, 19, true, 0.35, 1.6f}}) {
        const EndlessWave w = EndlessWave::of(c.n);
        EXPECT_EQ(w.zombies, c.zombies) << "wave " << c.n;
        EXPECT_EQ(w.green, c.green) << "wave " << c.n;
        EXPECT_EQ(w.white, c.white) << "wave " << c.n;
        EXPECT_EQ(w.red, c.red) << "wave " << c.n;
        EXPECT_EQ(w.boss, c.boss) << "wave " << c.n;
        EXPECT_DOUBLE_EQ(w.spawnEvery, c.every) << "wave " << c.n;
        EXPECT_NEAR(w.pace, c.pace, 1e-5f) << "wave " << c.n;
    }
    // Between the rows: more zombies, never fewer greens or whites, steeper after wave 10, and
    // healthOf hands out exactly the counts.
    for (int n = 1; n < 40; ++n) {
        const EndlessWave a = EndlessWave::of(n), b = EndlessWave::of(n + 1);
        // Wave 10 itself takes the larger step: 9 + 9 x 3 = 36 zombies at wave 10, then 41 at wave
        // 11.
        EXPECT_EQ(b.zombies - a.zombies, n < 10 ? 3 : 5) << n;
        EXPECT_GE(b.green, a.green) << n;
        EXPECT_GE(b.white, a.white) << n;
        // Indexed by health, so healthOf must stay within 0 to 4 for each zombie index. Green has
        // health 4, white 3 and red 2.
        int count[5] = {};
        for (int i = 0; i < a.zombies; ++i) ++count[a.healthOf(i)];
        EXPECT_EQ(count[4], a.green) << n;
        EXPECT_EQ(count[3], a.white) << n;
        EXPECT_EQ(count[2], a.red) << n;
    }
    // A completed wave is worth 100 kills: 37 + 4 x 100 = 437. The second check adds 500 to the
    // largest 32-bit value, which must saturate and not wrap to a negative score.
    EXPECT_EQ(EndlessScore::score(37, 4), 437);
    EXPECT_EQ(EndlessScore::score(INT32_MAX, 5), INT32_MAX) << "held at the top";
}

// Runs are raised one after another into the same store, so each row's expected figures depend on
// the rows before it.
TEST(EndlessBestScore, EachFigureIsOnlyRaisedAndTheKeysAreTheModesOwn) {
    MemoryPrefStore prefs;
    struct Case {
        EndlessBest run;
        bool raised;
        EndlessBest after;
    };
    // Score, waves and kills are kept apart, so a stored best can mix several runs. The third run
    // scores only 240 but has 140 kills: the kills go up, the score stays 250, and raise answers
    // false because its answer is about the score. The fourth raises score and waves and leaves
    // the kills at 140.
    for (const Case& c : {Case{{250, 2, 50}, true, {250, 2, 50}}, Case{{120, 1, 20}, false, {250, 2, 50}},
                          Case{{240, 1, 140}, false, {250, 2, 140}}, Case{{400, 3, 100}, true, {400, 3, 140}}}) {
        EXPECT_EQ(EndlessBest::raise(prefs, "arena", c.run), c.raised) << c.run.score;
        const EndlessBest b = EndlessBest::read(prefs, "arena");
        EXPECT_EQ(b.score, c.after.score);
        EXPECT_EQ(b.waves, c.after.waves);
        EXPECT_EQ(b.kills, c.after.kills);
    }
    EXPECT_EQ(EndlessBest::read(prefs, "mission1").score, 0) << "another map keeps its own";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: raising a best must not write a key outside the map's own group.
    for (const auto& [key, value] : prefs.all()) EXPECT_EQ(key.rfind("endless/arena/", 0), 0u) << key;
    EXPECT_EQ(EndlessBest::mapIdOf("/a/levels/mission3.tmj", "/a/levels"), "mission3");
    // The folder decides the id, not the file name. Both files are called mission3.tmj, and
    // without the prefix a player's map would share its best with the shipped mission.
    EXPECT_EQ(EndlessBest::mapIdOf("/home/me/maps/mission3.tmj", "/a/levels"), "map:mission3.tmj") << "a map of one's own";
    // The space is escaped in the key, while the id keeps the file name's extension.
    EXPECT_EQ(EndlessBest::key(EndlessBest::mapIdOf("/m/my town.tmj", "/a/levels"), "score"), "endless/map:my%20town.tmj/score");
}

// Checks the rectangle test that spawning relies on, with points just inside and just outside the
// grown edge.
TEST(EndlessView, APointIsInViewWithinTheCameraRectGrownByTheMargin) {
    CameraView v;
    v.center = {10, -5};
    v.orthographicSize = 5;
    v.aspect = 2;  // 10 either side, 5 up and down
    struct Case {
        Vec2 p;
        bool in;
    };
    // With a margin of 1 the rectangle runs from -1 to 21 across and from -11 to 1 up and down. So
    // 20.9 is in and 21.1 is out, though both lie beyond the camera's own edge at 20. The last
    // point misses on both axes.
    for (const Case c : {Case{{10, -5}, true}, Case{{20.9f, -5}, true}, Case{{21.1f, -5}, false},
                         Case{{10, 0.9f}, true}, Case{{10, 1.1f}, false}, Case{{-1.1f, -11.1f}, false}})
        EXPECT_EQ(EndlessController::inView(v, c.p, 1.0f), c.in) << c.p.x << ", " << c.p.y;
}

namespace {

// A 60 x 12 walled street: the survivor at tile (5, 6); spawn points where each test puts
// them. The camera shows about 20 x 11 tiles, so the street's far end is out of sight.
class EndlessRunTest : public ::testing::Test {
protected:
    // KEY and ModalDialogs hold static state that outlives an engine, so they are reset before the
    // services start. The fixed seed makes the random choices repeat from run to run.
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        ASSERT_EQ(startGameServices(engine, services), "");
        engine.random().setSeed(3);
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        // The chosen map and the maps folder are static too. Left set, they would leak into
        // whichever test runs next in the same process.
        EndlessRun::chosen = false;
        EndlessRun::mapPath.clear();
        MapFolder::setDataDirectory("");
    }

    // Takes tile coordinates and writes the pixel position of the tile's centre: tile 5 becomes (5
    // + 0.5) x 64 = 352. Fractions are allowed, which lets a test place a point off centre.
    static json point(int id, const std::string& cls, double x, double y, json props = json::array()) {
        json o = {{"id", id}, {"name", ""}, {"type", cls}, {"x", (x + 0.5) * 64}, {"y", (y + 0.5) * 64},
                  {"width", 0}, {"height", 0}, {"rotation", 0}, {"visible", true}, {"point", true}};
        if (!props.empty()) o["properties"] = props;
        return o;
    }
    // `inner` adds wall tiles inside the street.
    void build(std::vector<json> objects, std::function<bool(int, int)> inner = {}) {
        // The survivor's start is added here, so tests list only their own objects. Its id of 900
        // keeps clear of the small ids they use.
        objects.push_back(point(900, "player_start", 5, 6));
        const int w = 60, h = 12;
        json ground = json::array(), walls = json::array();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ground.push_back(1);
                // Tile number 0 means an empty cell in a Tiled map, so only the border and the
                // cells picked by inner become walls. Cells are written row by row, the order in
                // which the format stores its data.
                walls.push_back(x == 0 || y == 0 || x == w - 1 || y == h - 1 || (inner && inner(x, y)) ? 9 : 0);
            }
        auto layer = [&](int id, const char* name, json data) {
            return json{{"id", id}, {"name", name}, {"type", "tilelayer"}, {"width", w}, {"height", h},
                        {"x", 0}, {"y", 0}, {"opacity", 1}, {"visible", true}, {"data", data}};
        };
        json map = {{"type", "map"}, {"orientation", "orthogonal"}, {"infinite", false}, {"width", w}, {"height", h},
                    {"tilewidth", 64}, {"tileheight", 64},
                    {"tilesets", json::array({{{"firstgid", 1}, {"source", "tileset.tsj"}}})},
                    {"layers", json::array({layer(1, "ground", ground), layer(2, "walls", walls),
                                            {{"id", 3}, {"name", "objects"}, {"type", "objectgroup"}, {"objects", objects}}})}};
        const std::string tileset = std::string(DEADTOWN_SOURCE_DIR) + "/assets/levels/tileset.tsj";
        const std::string bytes = map.dump();
        // The street exists only in memory, while its tileset is the real one from the source
        // tree. The map names the tileset relative to itself, hence the test/ path. Any other path
        // yields nothing, so an unexpected read shows up as a missing file.
        auto reader = [&](const std::string& path) -> std::optional<std::string> {
            if (path == "test/street.tmj") return bytes;
            if (path == "test/tileset.tsj") return tiledDiskReader()(tileset);
            return std::nullopt;
        };
        std::vector<std::string> errors;
        auto read = LevelLoader::read("test/street.tmj", errors, reader);
        // A failed ASSERT leaves only this helper, not the test that called it, so the later steps
        // of that test would still run.
        ASSERT_TRUE(read) << (errors.empty() ? "" : errors.front());
        tiled = *read;
        // The builder holds its own copy of the map, so it does not depend on the local result
        // after build returns. The id "street" is the one under which the tests look up the best
        // score.
        engine.scenes().add(SceneIndex::EndlessNight, [m = *read](Scene& s) {
            std::vector<std::string> e;
            ASSERT_TRUE(EndlessScene::buildFromMap(s, m, "street", e)) << (e.empty() ? "" : e.front());
        });
        engine.loadSceneNow(SceneIndex::EndlessNight);
        frame();
        // Fetched anew for each build, since the controller belongs to the scene just loaded. The
        // frame before it gives the new scene its first update.
        controller = engine.scene().find("EndlessController")->getComponent<EndlessController>();
        ASSERT_TRUE(controller);
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one.
    void seconds(double s) { frame(static_cast<int>(s * 60.0 + 0.5)); }
    // Returns a snapshot of the living zombies in scene order. Callers can hurt or kill them
    // without disturbing the scene's own object list while walking it.
    std::vector<GameObject*> enemies() {
        std::vector<GameObject*> out;
        for (auto& o : engine.scene().objects())
            if (!o->isDestroyed() && o->compareTag("enemy")) out.push_back(o.get());
        return out;
    }
    // A hit of 100 is far above the highest wave health of 4, so one is enough. The two frames
    // afterwards let the controller notice the deaths and close the wave.
    void killAll() {
        for (GameObject* e : enemies())
            if (auto* z = e->getComponent<ZombieController>()) z->hurt(100);
        frame(2);
    }
    // Steps until the wave's last zombie is out, or the time is up.
    void waitForWave(double limit = 30) {
        // Both conditions are needed because allOut is also true during a breather. Running out of
        // time is not reported here, so callers check the wave number or the living count
        // afterwards.
        for (int i = 0; i < static_cast<int>(limit * 60) && !(controller->fighting() && allOut()); ++i) frame();
    }
    // Compares the living with the full wave, so it works only while nobody has been killed yet. A
    // kill during spawning would keep the count short and make waitForWave run to its limit.
    bool allOut() { return controller->alive() == EndlessWave::of(controller->wave()).zombies || !controller->fighting(); }
    void die() {
        // Health is cut to 1 first, so that a single point of damage is fatal whatever the
        // survivor had left.
        KEY::hp = 1;
        engine.scene().findWithTag("Player")->getComponent<PlayerController>()->hurt(1);
        frame(2);
    }
    // Walks the whole object list because the scene's find passes over inactive objects, and this
    // panel has to be found whether or not it is showing.
    GameObject* results() {
        for (auto& o : engine.scene().objects())
            if (o->name() == "endlessResults") return o.get();
        return nullptr;
    }
    // Searched the same way as the results, since the test expects this dialog to exist and be
    // hidden.
    GameObject* deathDialog() {
        for (auto& o : engine.scene().objects())
            if (o->name() == "DeadDialog") return o.get();
        return nullptr;
    }

    Engine engine;
    PlatformServices services;
    EndlessController* controller = nullptr;
    TiledMap tiled;  // the street as read
};

// The street's far end walled off from the rest by a wall across it at x = 45.
bool farEndWalledOff(int x, int) { return x == 45; }

TEST_F(EndlessRunTest, ZombiesComeOnlyFromSpawnPointsOutOfTheCamerasView) {
    // One point beside the survivor, always in view; two at the far end.
    build({point(1, "spawn", 8, 6), point(2, "spawn", 50, 3), point(3, "spawn", 55, 8)});
    std::set<const GameObject*> seen;
    // Twelve seconds cover the first breather and the whole of wave 1, whose 9 zombies come 0.6
    // seconds apart.
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        const CameraView view = Camera::main(engine.scene())->view();
        for (GameObject* e : enemies()) {
            // Each zombie is judged only on the frame it first appears. Later it walks towards the
            // survivor and enters the view quite properly.
            if (!seen.insert(e).second) continue;
            EXPECT_FALSE(EndlessController::inView(view, e->position(), 0.5f)) << e->position().x;
            EXPECT_GT(e->position().x, 45.0f) << "from a far spawn point";
        }
    }
    EXPECT_EQ(controller->wave(), 1);
    EXPECT_EQ(static_cast<int>(seen.size()), EndlessWave::of(1).zombies);

    // With the survivor at the far end, the near point is the only one out of view.
    killAll();
    // Moves the survivor to the centre of tile (52, 6); world y runs downwards as negative. Now
    // both far points are within the camera's reach and the one at tile 8 is not.
    engine.scene().findWithTag("Player")->getComponent<Rigidbody>()->setPosition({52.5f, -6.5f});
    // The dead zombies' addresses may be used again for new ones. Without clearing, such a
    // newcomer would count as already seen and escape the check.
    seen.clear();
    for (int i = 0; i < 60 * 20; ++i) {
        frame();
        for (GameObject* e : enemies())
            if (seen.insert(e).second) {
                EXPECT_LT(e->position().x, 10.0f);
            }
    }
    EXPECT_EQ(controller->wave(), 2);
    // The position check sits inside a loop that would pass with no zombies at all, so this makes
    // sure some really came.
    EXPECT_FALSE(seen.empty());
}

TEST_F(EndlessRunTest, AClearedWaveCountsGivesABreatherAndBringsTheNextLargerOne) {
    // A single spawn point far out of view keeps the zombies away while the wave fills up, and one
    // crate is there to be broken.
    build({point(1, "spawn", 50, 6), point(2, "crate", 20, 3, json::array({json{{"name", "isEmpty"}, {"type", "bool"}, {"value", true}}}))});
    auto crates = [&] {
        int n = 0;
        for (auto& o : engine.scene().objects()) n += !o->isDestroyed() && o->compareTag("box");
        return n;
    };
    EXPECT_EQ(crates(), 1);
    EXPECT_EQ(controller->wave(), 0) << "the first breather";
    waitForWave();
    ASSERT_EQ(controller->wave(), 1);
    // The crate broken during the wave is back for the next.
    for (auto& o : engine.scene().objects())
        if (o->compareTag("box")) engine.scene().destroy(*o);
    killAll();
    // Clearing wave 1 must show in several places at once: the completed count, the kill counter,
    // the end of fighting, the restored crate and the stored best, which is 9 + 100 = 109.
    EXPECT_EQ(controller->wavesCompleted(), 1);
    EXPECT_EQ(KEY::enemyKilledInCurrentMission, EndlessWave::of(1).zombies);
    EXPECT_FALSE(controller->fighting());
    EXPECT_EQ(crates(), 1);
    EXPECT_EQ(EndlessBest::read(engine.prefs(), "street").score, EndlessScore::score(EndlessWave::of(1).zombies, 1))
        << "a new best is stored at once";
    waitForWave();
    EXPECT_EQ(controller->wave(), 2);
    EXPECT_EQ(controller->alive(), EndlessWave::of(2).zombies);
}

TEST_F(EndlessRunTest, TheFirstDeathEndsTheRunWithTheResultsAndNoReborn) {
    // A best far above anything this run can reach, so the test can tell a kept score from an
    // overwritten one.
    engine.prefs().setInt(EndlessBest::key("street", "score"), 5000);
    // Entered straight after a finished mission, which leaves the survivor unhurtable.
    KEY::isMissionComplete = true;
    build({point(1, "spawn", 50, 6)});
    // Taken after the scene is built, so the comparison at the end covers the run itself and not
    // the setting up.
    const auto before = engine.prefs().all();
    waitForWave();
    killAll();
    waitForWave();
    ASSERT_EQ(controller->wave(), 2);
    // The list is gathered again on each pass. Whether or not a killed zombie drops out of it at
    // once, the indexes 0, 1 and 2 pick three different zombies.
    for (int i = 0; i < 3; ++i)
        if (auto* z = enemies()[static_cast<size_t>(i)]->getComponent<ZombieController>()) z->hurt(100);
    frame(2);
    seconds(1);
    die();
    EXPECT_TRUE(controller->over());
    ASSERT_TRUE(results());
    EXPECT_TRUE(results()->activeSelf());
    EXPECT_FALSE(deathDialog()->activeSelf()) << "no reborn offer";
    // Wave 1 gives 9 kills and the unfinished wave 2 gives 3, so 12 in all. Only one wave was
    // completed, which makes the score 112.
    const int kills = EndlessWave::of(1).zombies + 3;
    const std::string figures = results()->child(1)->getComponent<ui::Text>()->text;
    // The line break is part of the searched text, so that "1" cannot match the start of a longer
    // number such as 10.
    EXPECT_NE(figures.find("Waves survived: 1\n"), std::string::npos) << figures;
    EXPECT_NE(figures.find("Kills: " + std::to_string(kills) + "\n"), std::string::npos) << figures;
    EXPECT_NE(figures.find("Score: " + std::to_string(kills + 100) + "\n"), std::string::npos) << figures;
    EXPECT_NE(figures.find("Best on this map: 5000"), std::string::npos) << figures;
    EXPECT_EQ(results()->child(2)->getComponent<ui::Text>()->text, "Score = kills + 100 x waves completed");
    EXPECT_EQ(EndlessBest::read(engine.prefs(), "street").score, 5000) << "a lower score leaves the best";
    // The kills had no stored best, so they rise to 12 even though the score of the same run fell
    // short.
    EXPECT_EQ(EndlessBest::read(engine.prefs(), "street").kills, kills);

    // Nothing comes after the end, and the missions' own keys are as they were.
    const size_t left = enemies().size();
    seconds(10);
    // Ten seconds is longer than a breather, so a controller that kept running would have brought
    // new zombies by now.
    EXPECT_EQ(enemies().size(), left);
    EXPECT_EQ(controller->wave(), 2);
    const std::set<std::string> survivor = {"COIN", "EXP", "LEVEL", "MAX_HP", "SPEED", "TOTAL_DEAD", "BOMB", "GUN_MODE"};
    for (const auto& [key, value] : engine.prefs().all()) {
        // The night may write its own keys and the survivor's lasting figures. Any other key must
        // have existed before with the same value, so a newly added one fails as well.
        if (key.rfind("endless/", 0) == 0 || survivor.count(key)) continue;
        auto it = before.find(key);
        EXPECT_TRUE(it != before.end() && it->second == value) << key;
    }
    for (const char* key : {"STAR_MISSION_1", "UNLOCK_MISSION_2", "STAR_MISSION_4"}) EXPECT_FALSE(engine.prefs().hasKey(key)) << key;
}

TEST_F(EndlessRunTest, TheLevelCheckNamesSpawnPointsThatLeadNoZombieToTheSurvivorOrGiveTheBossNoRoom) {
    // One point for each outcome. Point 1 is free, point 2 lies beyond the wall and point 4 shares
    // its tile with the crate. Point 3 sits at 1.8 tiles from the top, only 0.8 below the wall
    // row: enough for a zombie, too tight for the boss.
    build({point(1, "spawn", 20, 6), point(2, "spawn", 50, 6), point(3, "spawn", 25, 1.3), point(4, "spawn", 30, 6),
           point(5, "crate", 30, 6)},
          farEndWalledOff);
    std::vector<std::string> errors;
    // Given an empty list, so the count at the end belongs to this check alone.
    SpawnReach::check(engine.scene(), tiled, errors);
    struct Case {
        int object;
        const char* says;  // empty: no error
    };
    for (const Case c : {Case{1, ""}, Case{2, "a zombie cannot walk"}, Case{3, "the boss has no room"},
                         Case{4, "a zombie cannot walk"}}) {
        const std::string name = "object " + std::to_string(c.object) + " (spawn)";
        std::string found;
        for (const auto& e : errors)
            if (e.find(name) != std::string::npos) found = e;
        if (*c.says == 0) {
            EXPECT_EQ(found, "") << name;
        } else {
            EXPECT_NE(found.find(c.says), std::string::npos) << name << ": " << found;
            EXPECT_NE(found.find("street.tmj"), std::string::npos) << found;
        }
    }
    // One error for each bad point and none besides, so a point is not reported twice and the
    // crate is not reported at all.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(EndlessRunTest, NoZombieComesFromAPointWithNoWayToTheSurvivorAndAWedgedOneIsMovedToOneWithAWay) {
    // One point behind the wall across the street, one before it; both out of view.
    build({point(1, "spawn", 50, 6), point(2, "spawn", 40, 6)}, farEndWalledOff);
    std::set<const GameObject*> seen;
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        for (GameObject* e : enemies())
            if (seen.insert(e).second) {
                EXPECT_LT(e->position().x, 45.0f) << "from the point with a way";
            }
    }
    ASSERT_EQ(controller->alive(), EndlessWave::of(1).zombies);

    // The last of the wave pushed behind the wall, where no way leads out: it is brought back.
    std::vector<GameObject*> wave = enemies();
    // Starts at 1 to spare the first zombie, which keeps the wave open so that no new one begins
    // during the rest of the test.
    for (size_t i = 1; i < wave.size(); ++i) wave[i]->getComponent<ZombieController>()->hurt(100);
    frame(2);
    GameObject* last = wave.front();
    last->getComponent<Rigidbody>()->setPosition({52.5f, -6.5f});
    // The stuck time counts from when the zombie stops getting anywhere. It first walks up to the
    // wall, so after exactly that long it must still be on the far side.
    seconds(controller->stuckSeconds);  // walking into the wall at first, then pressed to it
    EXPECT_GT(last->position().x, 45.0f) << "not before its time";
    seconds(5);
    EXPECT_LT(last->position().x, 45.0f);
    // It is moved, not replaced: the same object is still read here, and the wave's count stays at
    // one.
    EXPECT_EQ(controller->alive(), 1);
    // And it walks to the survivor like the rest.
    seconds(15);
    // From tile 40 to the survivor at tile 5 is about 35 units, so coming within 2 shows that it
    // found its way and did not merely get put down.
    EXPECT_LT(Vec2::distance(last->position(), engine.scene().findWithTag("Player")->position()), 2.0f);
}

}  // namespace

#include "game/menus/ChooseEndlessMap.h"
#include "game/menus/ChooseMissionController.h"
#include "game/menus/EquipmentController.h"
#include "game/menus/MenuPages.h"
#include "support/TempPath.h"

namespace {

TEST_F(EndlessRunTest, TheMapChoiceOffersThePlayersOwnMapsWithSpawnPointsAfterTheShippedOnesPageByPage) {
    // The maps folder: one map without a spawn point, one that cannot be played, six with one.
    const std::filesystem::path data = privateTempPath("endless-own-maps");
    // Clears what an interrupted earlier run may have left, since a failed ASSERT skips the
    // removal at the end of the test.
    std::filesystem::remove_all(data);
    const std::filesystem::path folder = data / "maps";
    std::filesystem::create_directories(folder);
    const std::string levels = std::string(DEADTOWN_SOURCE_DIR) + "/assets/levels";
    // The maps refer to their tileset by a relative name, so it must lie beside them or none of
    // them would load.
    std::filesystem::copy_file(levels + "/tileset.tsj", folder / "tileset.tsj");
    const json templ = json::parse(std::ifstream(levels + "/template.tmj"));
    auto write = [&](const std::string& file, const std::string& name, bool spawn, bool broken) {
        // Works on a copy, so one file's changes do not carry over into the next.
        json m = templ;
        m["properties"][0]["value"] = name;
        if (spawn) m["layers"][2]["objects"].push_back(point(50, "spawn", 20, 13));
        // The class is one letter short of player_start, so it is not a known one. The broken map
        // also gets a spawn point, which leaves the error as the sole reason to refuse it.
        if (broken) m["layers"][2]["objects"][0]["type"] = "player_stat";
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the folder is read.
        std::ofstream(folder / file) << m.dump();
    };
    write("a.tmj", "No spawns", false, false);
    write("b.tmj", "Docks", true, false);
    write("c.tmj", "Broken", true, true);
    for (char f = 'd'; f <= 'h'; ++f) write(std::string(1, f) + ".tmj", std::string("Yard ") + f, true, false);
    MapFolder::setDataDirectory(data.string());
    const std::string docks = (folder / "b.tmj").string();
    // Stored before the menu is loaded, so the best is there when the cards are made. The figures
    // fit the score rule: 934 + 3 x 100 = 1234.
    EndlessBest::raise(engine.prefs(), EndlessBest::mapIdOf(docks, levels), {1234, 3, 934});

    engine.loadSceneNow(SceneIndex::EndlessMaps);
    frame(2);
    auto* chooser = engine.scene().find("ChooseEndlessMap")->getComponent<ChooseEndlessMap>();
    std::vector<std::string> files;
    for (const auto& path : chooser->maps) files.push_back(std::filesystem::path(path).filename().string());
    // Five shipped maps come first, then b and d to h. The missing a and c are the map without a
    // spawn point and the broken one.
    EXPECT_EQ(files, (std::vector<std::string>{"mission1.tmj", "mission2.tmj", "mission3.tmj", "mission4.tmj",
                                               "arena.tmj", "b.tmj", "d.tmj", "e.tmj", "f.tmj", "g.tmj", "h.tmj"}));
    auto card = [&](int n) -> GameObject* {  // shown or not
        for (auto& o : engine.scene().objects())
            if (o->name() == "Map" + std::to_string(n)) return o.get();
        return nullptr;
    };
    auto text = [&](int n, int child) { return card(n)->child(child)->getComponent<ui::Text>()->text; };
    ASSERT_TRUE(card(11));
    EXPECT_FALSE(card(12)) << "no card for a map without a spawn point or with errors";
    EXPECT_TRUE(card(5)->activeInHierarchy());
    EXPECT_FALSE(card(6)->activeInHierarchy()) << "the player's own maps a page on";
    auto* pages = engine.scene().find("ChooseEndlessMap")->getComponent<MenuPages>();
    // Card 6 is not on the first page although eleven maps would need only a few pages, and card
    // 11 is not on the second, so the six own maps spill onto a third.
    ASSERT_EQ(pages->pages.size(), 3u);
    pages->next();
    frame();
    EXPECT_TRUE(card(6)->activeInHierarchy());
    EXPECT_EQ(text(6, 0), "Docks");
    EXPECT_EQ(text(6, 1), "Best 1234\n3 waves, 934 kills");
    EXPECT_EQ(text(7, 1), "No run yet");
    EXPECT_FALSE(card(11)->activeInHierarchy());

    // Chosen, it is played after the shop, its best kept under its own map id.
    chooser->choose(5);
    // Scene changes are not immediate when asked for through the menus, so a second is allowed
    // before the index is read.
    seconds(1);
    ASSERT_EQ(engine.scene().index(), SceneIndex::Shop);
    for (auto& o : engine.scene().objects())
        if (auto* shop = o->getComponent<EquipmentController>()) shop->loadMission();
    seconds(1);
    ASSERT_EQ(engine.scene().index(), SceneIndex::EndlessNight);
    auto* c = engine.scene().find("EndlessController")->getComponent<EndlessController>();
    EXPECT_EQ(c->mapId, "map:b.tmj");
    EXPECT_EQ(c->spawnPoints.size(), 1u);
    std::filesystem::remove_all(data);
}

TEST_F(EndlessRunTest, MissionSelectionOffersTheNightOnceMissionOneIsDoneAndTheChosenMapIsPlayedAfterTheShop) {
    auto endlessButton = [&]() -> GameObject* {
        for (auto& o : engine.scene().objects())
            if (o->name() == "EndlessNight") return o.get();
        return nullptr;
    };
    engine.loadSceneNow(1);
    frame(2);
    // The button is decided when the scene is built, so the scene is loaded again after the star
    // is stored.
    EXPECT_FALSE(endlessButton()) << "not before mission 1 is finished";

    engine.prefs().setInt(KEY::STAR_MISSION_1, 3);
    engine.loadSceneNow(1);
    frame(2);
    ASSERT_TRUE(endlessButton());
    engine.scene().find("ChooseMission")->getComponent<ChooseMissionController>()->selectEndless();
    seconds(1);
    ASSERT_EQ(engine.scene().index(), SceneIndex::EndlessMaps);
    auto* maps = engine.scene().find("ChooseEndlessMap")->getComponent<ChooseEndlessMap>();
    // No maps folder is set in this test, which leaves just the five shipped maps, with the arena
    // last at index 4.
    ASSERT_EQ(maps->maps.size(), 5u);
    EXPECT_EQ(EndlessBest::mapIdOf(maps->maps.back(), LevelLoader::assetDirectory() + "/levels"), "arena");
    maps->choose(4);
    seconds(1);
    ASSERT_EQ(engine.scene().index(), 2);
    // The choice has to survive the shop, which lies between the map menu and the night and is the
    // same scene used before a mission.
    EXPECT_TRUE(EndlessRun::chosen);
    for (auto& o : engine.scene().objects())
        if (auto* shop = o->getComponent<EquipmentController>()) shop->loadMission();
    seconds(1);
    ASSERT_EQ(engine.scene().index(), SceneIndex::EndlessNight);
    auto* c = engine.scene().find("EndlessController")->getComponent<EndlessController>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->mapId, "arena");
    EXPECT_EQ(c->spawnPoints.size(), 7u);
    // A mission chosen afterwards is a mission again.
    engine.loadSceneNow(1);
    frame(2);
    engine.scene().find("ChooseMission")->getComponent<ChooseMissionController>()->selectMission(1);
    // A flag left standing would carry the night's choice over into the mission picked next.
    EXPECT_FALSE(EndlessRun::chosen);
}

}  // namespace

/*
 * Checks the mission selection with the built-in missions, whose buttons follow the stored unlocks
 * and stars, and with maps from a folder in the data directory, which come on later pages.
 * MissionSelectionTest registers the real scenes and reads a mission button into plain values;
 * YourMapsTest builds on it with a temporary maps folder. Stored values and the folder have to be
 * ready before the scene is loaded. Two tests follow a choice on into the shop, one of them as far
 * as the map itself, and the last one measures the drawn labels.
 */
#include "game/menus/MenuFixture.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "engine/render/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentTable.h"
#include "game/scenes/MapFolder.h"
#include "game/state/CustomMap.h"
#include "support/TempPath.h"

namespace menutest {
namespace {

class MissionSelectionTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        gameScenes();
    }
    // What a mission button shows: hidden, its stars (-1: no star picture), unfinished mark.
    struct Shown {
        bool active;
        int stars;
        bool pulsing;
    };
    // A hidden button and a missing one give the same result, but the missing one also fails the
    // test here.
    Shown shown(int mission) {
        GameObject* b = object("Mission" + std::to_string(mission));
        EXPECT_NE(b, nullptr);
        if (!b || !b->activeSelf()) return {false, -1, false};
        // Relies on the star picture being the button's second child; a change to the order of the
        // children breaks this.
        auto* image = b->child(1)->getComponent<ui::Image>();
        int stars = -1;
        // Finds the count by comparing sprites with the library's ui_stars_0 to ui_stars_5. A
        // disabled image, or a sprite that is none of these, leaves -1.
        for (int n = 0; n <= 5 && image->enabled(); ++n)
            if (image->sprite == content::Library::shared().sprite("ui_stars_" + std::to_string(n))) stars = n;
        return {true, stars, b->getComponent<Animator>()->enabled()};
    }
};

TEST_F(MissionSelectionTest, ButtonsShowTheUnlocksAndTheStarsEarned) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        // Missions 1 to 4 in order, so mission n is at n - 1.
        Shown expected[4];
    };
    // Mission 1 is open with nothing stored; the others need an unlock of exactly 1. An open
    // mission pulses until a star count is stored for it, and even a count of 9 or -2 ends the
    // pulsing.
    const Case cases[] = {
        {"a fresh game", {}, {{true, -1, true}, {false, -1, false}, {false, -1, false}, {false, -1, false}}},
        {"mission 1 finished with 3 stars",
         {{"STAR_MISSION_1", 3}, {"UNLOCK_MISSION_2", 1}},
         {{true, 3, false}, {true, -1, true}, {false, -1, false}, {false, -1, false}}},
        {"an unlock stored as 2", {{"UNLOCK_MISSION_2", 2}}, {{true, -1, true}, {false, -1, false}, {false, -1, false}, {false, -1, false}}},
        {"three finished, the fourth open",
         {{"STAR_MISSION_1", 5}, {"STAR_MISSION_2", 2}, {"STAR_MISSION_3", 4}, {"UNLOCK_MISSION_2", 1},
          {"UNLOCK_MISSION_3", 1}, {"UNLOCK_MISSION_4", 1}},
         {{true, 5, false}, {true, 2, false}, {true, 4, false}, {true, -1, true}}},
        // A count with no picture leaves the button's picture as the scene made it.
        {"a star count out of range", {{"STAR_MISSION_1", 9}}, {{true, 0, false}, {false, -1, false}, {false, -1, false}, {false, -1, false}}},
        {"a negative star count", {{"STAR_MISSION_1", -2}}, {{true, 0, false}, {false, -1, false}, {false, -1, false}, {false, -1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, or the unlocks and stars of the one before would still count.
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        for (auto& [key, value] : c.stored) prefs().setInt(key, value);
        load(SceneIndex::MissionSelection);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            const Shown s = shown(n);
            EXPECT_EQ(s.active, c.expected[n - 1].active);
            EXPECT_EQ(s.stars, c.expected[n - 1].stars);
            EXPECT_EQ(s.pulsing, c.expected[n - 1].pulsing);
        }
    }
}

TEST_F(MissionSelectionTest, ChoosingAMissionSetsItAndOpensTheShopHalfASecondLater) {
    // Mission 3 has to be unlocked, because a locked mission's button is hidden.
    for (auto [key, value] : {std::pair{"UNLOCK_MISSION_2", 1}, {"UNLOCK_MISSION_3", 1}}) prefs().setInt(key, value);
    audio().setPaused(true);  // as the pause dialog's exit leaves it
    load(SceneIndex::MissionSelection);
    EXPECT_FALSE(audio().paused());
    click("Mission3");
    // Set by the click itself, before the scene changes, so the shop finds it when it loads.
    EXPECT_EQ(KEY::currentMission, 3);
    // 24 frames and then 9: still the selection at 0.4 s, the shop by 0.55 s.
    seconds(0.4);
    EXPECT_EQ(sceneIndex(), 1);
    seconds(0.15);
    ASSERT_EQ(sceneIndex(), 2);
    frame();
    EXPECT_EQ(textOf("Mission"), "MISSION 3");
}

// The maps folder of the data directory: five maps of the player's own, one broken, after
// the missions on pages of their own.
class YourMapsTest : public MissionSelectionTest {
protected:
    void SetUp() override {
        MissionSelectionTest::SetUp();
        data = privateTempPath("your-maps");
        // Clears what a broken-off run may have left, as a stray map would change the page count.
        std::filesystem::remove_all(data);
        const std::filesystem::path maps = data / "maps";
        std::filesystem::create_directories(maps);
        const std::string levels = std::string(DEADTOWN_SOURCE_DIR) + "/assets/levels";
        // The tileset lies beside the maps, just as it lies beside the template they are made
        // from.
        std::filesystem::copy_file(levels + "/tileset.tsj", maps / "tileset.tsj");
        const auto templ = nlohmann::json::parse(std::ifstream(levels + "/template.tmj"));
        // In file-name order: a.tmj "Harbour", b.tmj (no name), c.tmj broken, d.tmj, e.tmj.
        auto write = [&](const std::string& file, const std::function<void(nlohmann::json&)>& change) {
            auto m = templ;
            change(m);
            std::ofstream(maps / file) << m.dump();
        };
        // Written out of order, e first, so the order on the screen has to come from the names.
        // Without properties a map has no name of its own and is shown by its file name, here "e".
        write("e.tmj", [](auto& m) { m.erase("properties"); });
        write("a.tmj", [](auto& m) { m["properties"][0]["value"] = "Harbour"; });
        write("b.tmj", [](auto& m) { m.erase("properties"); });
        // Still valid JSON, so the file parses and the fault is the unknown object type, which the
        // error text must name.
        write("c.tmj", [](auto& m) { m["layers"][2]["objects"][0]["type"] = "player_stat"; });
        write("d.tmj", [](auto& m) { m.erase("properties"); });
        // Must not be taken for a map: the count stays at five.
        std::ofstream(maps / "notes.txt") << "not a map";
        MapFolder::setDataDirectory(data.string());
    }
    void TearDown() override {
        // The data directory and the chosen map are static and outlive the fixture, so they are
        // put back before the folder is deleted.
        MapFolder::setDataDirectory("");
        CustomMap::clear();
        std::filesystem::remove_all(data);
        MissionSelectionTest::TearDown();
    }
    // Asks for activeInHierarchy, since a card on a hidden page can be active itself. A missing
    // object also gives false, so false alone does not prove that a card exists.
    bool shownNow(const std::string& name) {
        GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }
    std::filesystem::path data;
};

TEST_F(YourMapsTest, TheFolderMapsFollowTheMissionsByNameWithTheirStarsAndTheBrokenOneMarked) {
    // Stars of a map are stored under a key made from its file name, not from its place in the
    // list or the name shown.
    prefs().setInt(CustomMap::starKey("b.tmj"), 4);
    load(SceneIndex::MissionSelection);
    // The missions first, as ever; the maps a page on.
    EXPECT_TRUE(shownNow("Mission1"));
    EXPECT_FALSE(shownNow("Map1"));
    EXPECT_FALSE(shownNow("btnPreviousPage"));
    // One page of missions, then five maps at four to a page, which takes two more.
    EXPECT_EQ(textOf("PageNumber"), "1 / 3");
    click("btnNextPage");
    frame();
    EXPECT_FALSE(shownNow("Mission1"));
    EXPECT_EQ(textOf("MapsPage1"), "YOUR MAPS");
    const char* names[] = {"Harbour", "b", "c", "d"};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(textOf("Map" + std::to_string(n)), names[n - 1]) << n;
    // Looks for the child by name and gives null when there is none, which is how a broken map's
    // card is recognised.
    auto starsOf = [&](const std::string& card) {
        GameObject* stars = nullptr;
        for (size_t i = 0; i < object(card)->childCount(); ++i)
            if (object(card)->child(i)->name() == "Stars") stars = object(card)->child(i);
        return stars ? stars->getComponent<ui::Image>()->sprite : nullptr;
    };
    EXPECT_EQ(starsOf("Map2"), content::Library::shared().sprite("ui_stars_4"));
    // A good map with nothing stored shows the picture for 0 stars, unlike a mission button, which
    // shows no picture then.
    EXPECT_EQ(starsOf("Map1"), content::Library::shared().sprite("ui_stars_0"));
    EXPECT_EQ(starsOf("Map3"), nullptr) << "a broken map shows no stars";
    bool warned = false;
    for (size_t i = 0; i < object("Map3")->childCount(); ++i) warned |= object("Map3")->child(i)->name() == "Warning";
    EXPECT_TRUE(warned);

    // The fifth on the last page, reached by the keys as well: Return on the focused next.
    ui().setFocus(object("btnNextPage")->getComponent<ui::Button>());
    press(SDLK_RETURN);
    EXPECT_TRUE(shownNow("Map5"));
    EXPECT_EQ(textOf("Map5"), "e");
    EXPECT_FALSE(shownNow("btnNextPage"));
    EXPECT_EQ(textOf("PageNumber"), "3 / 3");
    // The next button has just vanished from the last page; focus left on it would strand a player
    // who uses the keys.
    EXPECT_EQ(ui().focused(), object("Map5")->getComponent<ui::Button>()) << "the focus moves onto the page";
}

TEST_F(YourMapsTest, ABrokenMapShowsItsErrorsAndAGoodOneIsPlayedThroughTheShop) {
    load(SceneIndex::MissionSelection);
    click("btnNextPage");
    frame();
    // The broken map's button can still be pressed, but it opens the error list instead of the
    // shop.
    click("Map3");
    frame();
    ASSERT_TRUE(shownNow("MapErrorsDialog"));
    const std::string why = textOf("Errors");
    // The message has to name both the file and the object at fault, so the player can find it.
    EXPECT_NE(why.find("c.tmj': object"), std::string::npos) << why;
    EXPECT_NE(why.find("player_stat"), std::string::npos) << why;
    // Twice the half second a scene change takes, so one started by mistake would show.
    seconds(1.0);
    EXPECT_EQ(sceneIndex(), 1) << "nothing starts";
    click("btnOK");
    frame();
    EXPECT_FALSE(shownNow("MapErrorsDialog"));

    prefs().setInt("STAR_MISSION_1", 3);
    const auto before = prefs().all();
    click("Map1");
    seconds(0.6);
    ASSERT_EQ(sceneIndex(), 2);
    frame();
    EXPECT_EQ(textOf("Mission"), "Harbour");
    // 0 is no built-in mission's number, so the shop has to take its heading from the map.
    EXPECT_EQ(KEY::currentMission, 0);
    click("btnStart");
    seconds(0.6);
    ASSERT_EQ(sceneIndex(), SceneIndex::CustomMap);
    EXPECT_TRUE(engine.scene().findWithTag("Player"));
    // Entering a map of the player's own must leave the record of the missions alone: the stars
    // stay at 3 and no mission is unlocked.
    EXPECT_EQ(prefs().getInt("STAR_MISSION_1"), 3);
    EXPECT_FALSE(prefs().hasKey("UNLOCK_MISSION_2"));
}


// Every label of the selection, the endless night's card among them, lies inside its box at
// its size: a heading that wraps spills over the card's header strip.
TEST_F(MissionSelectionTest, EveryLabelFitsItsBox) {
    // Finishing mission 1 opens the endless night and mission 2, which puts their labels among
    // those measured.
    prefs().setInt("STAR_MISSION_1", 3);
    prefs().setInt("UNLOCK_MISSION_2", 1);
    ui().setScreenSize({1280, 720});
    load(SceneIndex::MissionSelection);
    ASSERT_NE(object("EndlessNight"), nullptr) << "the endless night is open after mission 1";
    FontCache fonts;
    int checked = 0;
    // Goes through inactive objects as well, so labels that are hidden at first are measured too.
    for (auto& o : engine.scene().objects()) {
        auto* t = o->getComponent<ui::Text>();
        if (!t || t->text.empty()) continue;
        const ui::Rect box = o->getComponent<ui::RectTransform>()->screenRect();
        // The text is drawn at its plain fontSize, with no canvas scale, so it can be compared
        // with a box in pixels only where one canvas unit is one pixel. A wrapping label gets the
        // box's width and shows an overflow in its height; one that does not wrap gets 0 and shows
        // it in its width.
        TexturePtr drawn = fonts.renderText(t->text, t->font(), t->fontSize, t->wrap ? static_cast<int>(box.w) : 0);
        ASSERT_TRUE(drawn) << t->text;
        const std::string what = o->name() + " \"" + t->text + "\"";
        EXPECT_LE(drawn->width(), box.w + 0.5f) << what;
        EXPECT_LE(drawn->height(), box.h + 0.5f) << what;
        ++checked;
    }
    // Guards against passing without having measured much, since objects without text are skipped.
    EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace menutest

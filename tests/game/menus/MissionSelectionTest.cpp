#include "game/menus/MenuFixture.h"

#include "engine/render/Animator.h"
#include "game/content/ContentTable.h"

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
    Shown shown(int mission) {
        GameObject* b = object("Mission" + std::to_string(mission));
        EXPECT_NE(b, nullptr);
        if (!b || !b->activeSelf()) return {false, -1, false};
        auto* image = b->child(1)->getComponent<ui::Image>();
        int stars = -1;
        for (int n = 0; n <= 5 && image->enabled(); ++n)
            if (image->sprite == content::Library::shared().sprite("ui_stars_" + std::to_string(n))) stars = n;
        return {true, stars, b->getComponent<Animator>()->enabled()};
    }
};

TEST_F(MissionSelectionTest, ButtonsShowTheUnlocksAndTheStarsEarned) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        Shown expected[4];
    };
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
    for (auto [key, value] : {std::pair{"UNLOCK_MISSION_2", 1}, {"UNLOCK_MISSION_3", 1}}) prefs().setInt(key, value);
    audio().setPaused(true);  // as the pause dialog's exit leaves it
    load(SceneIndex::MissionSelection);
    EXPECT_FALSE(audio().paused());
    click("Mission3");
    EXPECT_EQ(KEY::currentMission, 3);
    seconds(0.4);
    EXPECT_EQ(sceneIndex(), 1);
    seconds(0.15);
    ASSERT_EQ(sceneIndex(), 2);
    frame();
    EXPECT_EQ(textOf("Mission"), "MISSION 3");
}

}  // namespace
}  // namespace menutest

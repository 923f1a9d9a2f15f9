// On a phone, sideways and upright, everything a finger presses in the menus, their dialogs
// and a mission is at least 44 CSS pixels each way and wholly on the screen, and no two of one
// screen (one focus scope) overlap. Phones here have 3 device pixels to the CSS pixel.
#include "game/menus/MenuFixture.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ui/FocusScope.h"
#include "game/endless/EndlessRun.h"
#include "game/hud/DeadDialog.h"
#include "game/menus/ChooseEndlessMap.h"
#include "game/menus/EquipmentController.h"
#include "game/scenes/MapFolder.h"
#include "game/state/CustomMap.h"
#include "support/TempPath.h"

namespace menutest {
namespace {

struct Phone {
    float w, h;  // CSS pixels
};
constexpr float kDevicePixels = 3.0f;
constexpr float kLeast = 44.0f;
// Sideways (a 19.5:9 phone, two 20:9 ones of 1080 device pixels) and upright, down to 360 CSS
// pixels across, the narrowest phones in use.
constexpr Phone kPhones[] = {{844, 390}, {915, 412}, {740, 360}, {390, 844}, {412, 915}, {360, 740}};

class TouchTargetsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        gameScenes();
        input().forceHandheld(true);
    }
    void TearDown() override {
        MapFolder::setDataDirectory("");
        CustomMap::clear();
        if (!data.empty()) std::filesystem::remove_all(data);
        MenuFixture::TearDown();
    }

    static const ui::FocusScope* scopeOf(const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (auto* f = p->getComponent<ui::FocusScope>()) return f;
        return nullptr;
    }
    static std::string describe(const ui::Rect& r) {
        std::ostringstream out;
        out << r.w << " x " << r.h << " at " << r.x << ", " << r.y;
        return out.str();
    }

    // Every widget that takes a press now, checked at every phone shape, in CSS pixels;
    // returns how many were checked at the last shape.
    int checkEveryShape(const std::string& where) {
        int checked = 0;
        for (const Phone phone : kPhones) {
            ui().setScreenSize({phone.w * kDevicePixels, phone.h * kDevicePixels});
            // A turn is laid out the next frame; dialogs finish popping in within 0.2 s.
            seconds(0.3);
            const std::string shape = where + " at " + std::to_string(static_cast<int>(phone.w)) + "x" +
                                      std::to_string(static_cast<int>(phone.h));
            struct Target {
                std::string name;
                ui::Rect css;
                const ui::FocusScope* scope;
            };
            std::vector<Target> targets;
            for (const ui::UiNode& n : ui().layout()) {
                auto* widget = n.object->getComponent<ui::Selectable>();
                if (!widget || !widget->enabled() || !widget->isInteractable()) continue;
                const ui::Rect r = n.screen;
                const ui::Rect css{r.x / kDevicePixels, r.y / kDevicePixels, r.w / kDevicePixels, r.h / kDevicePixels};
                const std::string what = n.object->name() + " in " + shape + ": " + describe(css);
                EXPECT_GE(css.w, kLeast) << what;
                EXPECT_GE(css.h, kLeast) << what;
                EXPECT_GE(css.x, -0.5f) << what;
                EXPECT_GE(css.y, -0.5f) << what;
                EXPECT_LE(css.x + css.w, phone.w + 0.5f) << what;
                EXPECT_LE(css.y + css.h, phone.h + 0.5f) << what;
                targets.push_back({n.object->name(), css, scopeOf(*n.object)});
            }
            for (size_t i = 0; i < targets.size(); ++i)
                for (size_t j = i + 1; j < targets.size(); ++j) {
                    const Target &a = targets[i], &b = targets[j];
                    if (a.scope != b.scope) continue;
                    const float w = std::min(a.css.x + a.css.w, b.css.x + b.css.w) - std::max(a.css.x, b.css.x);
                    const float h = std::min(a.css.y + a.css.h, b.css.y + b.css.h) - std::max(a.css.y, b.css.y);
                    EXPECT_FALSE(w > 0.5f && h > 0.5f) << a.name << " and " << b.name << " overlap in " << shape
                                                       << ": " << describe(a.css) << " and " << describe(b.css);
                }
            checked = static_cast<int>(targets.size());
        }
        return checked;
    }

    // One map of the player's own in the data directory's maps folder.
    void oneMapOfTheirOwn() {
        data = privateTempPath("touch-maps");
        std::filesystem::remove_all(data);
        const std::filesystem::path maps = data / "maps";
        std::filesystem::create_directories(maps);
        const std::string levels = std::string(DEADTOWN_SOURCE_DIR) + "/assets/levels";
        std::filesystem::copy_file(levels + "/tileset.tsj", maps / "tileset.tsj");
        std::filesystem::copy_file(levels + "/template.tmj", maps / "a.tmj");
        MapFolder::setDataDirectory(data.string());
    }

    std::filesystem::path data;
};

TEST_F(TouchTargetsTest, TheMainMenuItsSettingsAndTheControlsScreen) {
    load(SceneIndex::MainMenu);
    EXPECT_GE(checkEveryShape("the main menu"), 3);
    click("btnSetting");
    EXPECT_GE(checkEveryShape("the settings"), 5);
    click("btnControls");
    EXPECT_GE(checkEveryShape("the controls screen"), 20);
}

TEST_F(TouchTargetsTest, EveryPageOfMissionSelectionAndTheEndlessMapChoice) {
    oneMapOfTheirOwn();
    prefs().setInt(KEY::STAR_MISSION_1, 3);
    prefs().setInt("UNLOCK_MISSION_2", 1);
    load(SceneIndex::MissionSelection);
    EXPECT_GE(checkEveryShape("the missions"), 3);
    for (const char* page : {"your maps", "the endless night"}) {
        click("btnNextPage");
        EXPECT_GE(checkEveryShape(page), 2);
    }
    load(SceneIndex::EndlessMaps);
    EXPECT_GE(checkEveryShape("the endless map choice"), 6);
}

TEST_F(TouchTargetsTest, TheShopAndItsDialog) {
    load(SceneIndex::Shop);
    EXPECT_GE(checkEveryShape("the shop"), 5);
    click("Shotgun");
    EXPECT_GE(checkEveryShape("the shop's dialog"), 1);
}

TEST_F(TouchTargetsTest, AMissionsControlsAndItsDialogs) {
    load(SceneIndex::Mission1);
    seconds(1.5);
    EXPECT_GE(checkEveryShape("the mission's opening dialog"), 1);
    click("btnOK");
    EXPECT_GE(checkEveryShape("the mission"), 5);
    click("btnPause");
    EXPECT_GE(checkEveryShape("the pause menu"), 3);
    click("btnSettings");
    EXPECT_GE(checkEveryShape("the mission's settings"), 5);
    click("btnControls");
    EXPECT_GE(checkEveryShape("the mission's controls screen"), 20);
}

// The dialogs a run ends with, shown as the run would show them.
TEST_F(TouchTargetsTest, TheDeathDialogAndTheEndlessNightsResults) {
    load(SceneIndex::Mission1);
    seconds(1.5);
    click("btnOK");
    find<DeadDialog>()->ShowReborn();
    EXPECT_GE(checkEveryShape("the death dialog"), 2);
    find<DeadDialog>()->showGameOver();
    EXPECT_GE(checkEveryShape("the game over"), 2);

    load(SceneIndex::EndlessMaps);
    find<ChooseEndlessMap>()->choose(4);
    seconds(1);
    ASSERT_EQ(sceneIndex(), SceneIndex::Shop);
    find<EquipmentController>()->loadMission();
    seconds(1);
    ASSERT_EQ(sceneIndex(), SceneIndex::EndlessNight);
    object("endlessResults")->setActive(true);
    EXPECT_GE(checkEveryShape("the endless night's results"), 2);
    EndlessRun::chosen = false;
}

TEST_F(TouchTargetsTest, TheCreditsAMissionsResultsAndTheGamesEnd) {
    for (int scene : {SceneIndex::Credits, SceneIndex::MissionResults, SceneIndex::GameEnd}) {
        load(scene);
        EXPECT_GE(checkEveryShape("scene " + std::to_string(scene)), 1);
    }
}

}  // namespace
}  // namespace menutest

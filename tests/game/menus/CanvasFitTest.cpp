// A menu shows its whole layout on any screen, its backdrop covering the screen unstretched.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/CanvasFit.h"
#include "game/state/KEY.h"
#include "game/state/SceneIndex.h"
#include "support/GameServices.h"

namespace {

using engine::Vec2;

// A match of 0 scales the canvas by the width and 1 by the height. The reference ratio is 1.78:
// 390 by 844 (0.46) and 1024 by 768 (1.33) are narrower and follow the width, 2560 by 1080 (2.37)
// is wider and follows the height.
TEST(CanvasFit, TheCanvasFollowsTheNarrowerSideAndTheBackdropCoversWithoutStretching) {
    const Vec2 ref{1280, 720};
    EXPECT_EQ(CanvasFit::matchFor({390, 844}, ref), 0.0f) << "upright phone: the width";
    EXPECT_EQ(CanvasFit::matchFor({1024, 768}, ref), 0.0f) << "4:3: the width";
    EXPECT_EQ(CanvasFit::matchFor({2560, 1080}, ref), 1.0f) << "ultrawide: the height";
    // The cover is the smallest 16:9 size that contains the area. For 1280 by 2770 the height
    // decides and the width grows to about 4924; for 1707 by 720 the width decides and the height
    // grows to about 960.
    struct Case {
        Vec2 area;
        Vec2 cover;
    } cases[] = {{{1280, 720}, {1280, 720}}, {{1280, 2770}, {2770 * 16.0f / 9.0f, 2770}}, {{1707, 720}, {1707, 1707 * 9.0f / 16.0f}}};
    for (const Case& c : cases) {
        const Vec2 got = CanvasFit::coverSize(c.area, 16.0f / 9.0f);
        EXPECT_NEAR(got.x, c.cover.x, 0.5f);
        EXPECT_NEAR(got.y, c.cover.y, 0.5f);
        // Checked apart from the table, so a wrong expected size there could not hide an uncovered
        // edge. The half unit allows for float rounding.
        EXPECT_GE(got.x, c.area.x - 0.5f);
        EXPECT_GE(got.y, c.area.y - 0.5f);
    }
}

TEST(CanvasFit, TheShopAndTheMainMenuStayWhollyOnEveryScreen) {
    // KEY's state is static and these tests have no fixture to reset it, so they do so themselves
    // at both ends.
    KEY::resetToStartValuesForTests();
    engine::Engine engine;
    engine::PlatformServices services;
    ASSERT_EQ(startGameServices(engine, services), "");
    struct Screen {
        float w, h;
    };
    struct Menu {
        int scene;
        std::vector<const char*> parts;
    } menus[] = {{SceneIndex::Shop, {"Title", "Mission", "Coins", "Standing", "Goods", "btnBack", "btnStart"}},
                 {SceneIndex::MainMenu, {"btnPlay", "btnSetting", "btnCredit"}}};
    for (Screen screen : {Screen{960, 540}, Screen{1024, 768}, Screen{390, 844}, Screen{2560, 1080}}) {
        // The size is set before the load, so the menu is built for this screen rather than
        // resized to it.
        services.ui()->setScreenSize({screen.w, screen.h});
        for (const Menu& menu : menus) {
            engine.loadSceneNow(menu.scene);
            // One second of frames, so the rectangles are read after the layout has run.
            for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);
            for (const char* part : menu.parts) {
                engine::GameObject* o = engine.scene().find(part);
                // Must stop the test here, as the next line dereferences the object.
                ASSERT_TRUE(o) << part;
                const engine::ui::Rect r = o->getComponent<engine::ui::RectTransform>()->screenRect();
                const std::string at = std::string(part) + " at " + std::to_string(static_cast<int>(screen.w)) + "x" +
                                       std::to_string(static_cast<int>(screen.h));
                EXPECT_GE(r.x, -0.5f) << at;
                EXPECT_GE(r.y, -0.5f) << at;
                EXPECT_LE(r.x + r.w, screen.w + 0.5f) << at;
                EXPECT_LE(r.y + r.h, screen.h + 0.5f) << at;
            }
        }
    }
    KEY::resetToStartValuesForTests();
}

// Sideways the shop's goods reach across to the right edge whatever the screen's shape, and
// upright they sit under the survivor's standing; turned back, everything is where it was.
TEST(CanvasFit, TheShopUsesTheWidthItHasAndTurnsWithThePhone) {
    KEY::resetToStartValuesForTests();
    engine::Engine engine;
    engine::PlatformServices services;
    ASSERT_EQ(startGameServices(engine, services), "");
    engine.loadSceneNow(SceneIndex::Shop);
    // The rectangle is returned by value, so the ones kept below still hold the sideways figures
    // after the screen has turned.
    auto rectOf = [&](const char* name) {
        return engine.scene().find(name)->getComponent<engine::ui::RectTransform>()->screenRect();
    };
    auto show = [&](Vec2 screen) {
        services.ui()->setScreenSize(screen);
        // The scene is not loaded again: the objects already there have to follow the new size
        // within three frames.
        for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
    };
    // Sideways: 1280 x 720, then phones of 19.5:9 and 20:9 and a 4:3 tablet.
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{2532, 1170}, Vec2{2220, 1080}, Vec2{2400, 1080}, Vec2{1024, 768}}) {
        show(screen);
        // Turns canvas units into pixels so one margin fits all screens. At a factor of 2 the last
        // card must end at least 40 and less than 120 pixels short of the right edge.
        const float unit = engine.scene().find("ShopCanvas")->getComponent<engine::ui::Canvas>()->scaleFactor();
        const engine::ui::Rect standing = rectOf("Standing"), grenade = rectOf("Grenade"), shotgun = rectOf("Shotgun");
        const std::string at = std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
        EXPECT_GT(grenade.x + grenade.w, screen.x - 60 * unit) << "the last card reaches the right edge at " << at;
        EXPECT_LE(grenade.x + grenade.w, screen.x - 20 * unit) << at;
        EXPECT_GT(shotgun.x, standing.x + standing.w) << "the first card clears the standing at " << at;
    }
    show({2532, 1170});
    const engine::ui::Rect wideGoods = rectOf("Goods"), wideStart = rectOf("btnStart");
    // The same phone with its sides swapped.
    show({1170, 2532});
    const auto* canvas = engine.scene().find("ShopCanvas")->getComponent<engine::ui::Canvas>();
    EXPECT_EQ(canvas->referenceResolution.x, 720.0f) << "upright, the canvas lays out against an upright shape";
    const engine::ui::Rect standing = rectOf("Standing"), goods = rectOf("Goods"), back = rectOf("btnBack"),
                           start = rectOf("btnStart");
    // y grows downwards, so a larger y is lower on the screen.
    EXPECT_GE(goods.y, standing.y + standing.h) << "the goods under the standing";
    EXPECT_GE(goods.x, 0.0f);
    EXPECT_LE(goods.x + goods.w, 1170.0f);
    EXPECT_LE(goods.y + goods.h, back.y) << "and above the buttons";
    EXPECT_LE(back.x + back.w, start.x) << "the buttons side by side";
    show({2532, 1170});
    // Exact equality, with no slack: the layout has to follow from the screen's size alone and
    // carry nothing over from the turn.
    EXPECT_EQ(rectOf("Goods"), wideGoods) << "turned back, the goods are where they were";
    EXPECT_EQ(rectOf("btnStart"), wideStart);
    KEY::resetToStartValuesForTests();
}

}  // namespace

// The mission HUD reads on every screen shape: no panel of the top row covers another, none
// leaves the screen, and the mission's dialog fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace {

using engine::ui::Rect;

// Edges that merely touch do not count: a panel from x 0 to 100 and one starting at 100 are clear
// of each other, because the comparisons are strict.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Allows half a pixel on every side for rounding in the layout, so a left edge at -0.4 passes and
// one at -0.6 does not.
bool inside(const Rect& r, engine::Vec2 screen) {
    constexpr float e = 0.5f;
    return r.x >= -e && r.y >= -e && r.x + r.w <= screen.x + e && r.y + r.h <= screen.y + e;
}

// Each test gets its own engine and services, but KEY and ModalDialogs keep static state, so both
// are reset before the test and again after it for whatever runs next.
class HudLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        ASSERT_EQ(startGameServices(engine, services), "");
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }
    // A missing object is recorded as a failure and gives an empty rectangle, so the remaining
    // panels are still checked.
    Rect rectOf(const char* name) {
        engine::GameObject* o = engine.scene().find(name);
        EXPECT_TRUE(o) << name;
        return o ? o->getComponent<engine::ui::RectTransform>()->screenRect() : Rect{};
    }

    engine::Engine engine;
    engine::PlatformServices services;
};

TEST_F(HudLayoutTest, TheTopRowAndTheQuestDialogFitEveryScreenWithoutCoveringEachOther) {
    const char* top[] = {"HealthBar", "ExpBar", "CoinPanel", "BombPanel", "AmmoPanel", "KillPanel", "btnPause", "QuestPanel"};
    struct Screen {
        float w, h;
    };
    // A phone and a desktop sideways, a 4:3 tablet, a phone held upright.
    for (Screen screen : {Screen{960, 540}, Screen{1280, 720}, Screen{1024, 768}, Screen{390, 844}}) {
        const engine::Vec2 size{screen.w, screen.h};
        // Set before the scene loads, so the HUD is laid out for this size from its first frame.
        // Every size loads the scene again.
        services.ui()->setScreenSize(size);
        engine.loadSceneNow(3);
        // Half a second lets the layout settle while the quest dialog is still to come.
        for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);
        const std::string at = std::to_string(static_cast<int>(screen.w)) + "x" + std::to_string(static_cast<int>(screen.h));
        std::vector<Rect> rects;
        for (const char* name : top) {
            rects.push_back(rectOf(name));
            EXPECT_TRUE(inside(rects.back(), size)) << name << " at " << at;
        }
        // Starting b after a compares each pair once and never a panel with itself: 28 pairs for
        // the 8 panels.
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
                EXPECT_FALSE(overlap(rects[a], rects[b])) << top[a] << " and " << top[b] << " at " << at;
        // The notification line sits clear of the objective.
        EXPECT_FALSE(overlap(rectOf("Notification"), rectOf("QuestPanel"))) << at;
        // Brings the scene to 1.5 s, past the moment the dialog opens.
        for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);  // the quest dialog is up after 1 s
        ASSERT_TRUE(engine.scene().find("questDialog")) << at;
        for (size_t i = 0; i < engine.scene().find("questDialog")->childCount(); ++i) {
            engine::GameObject* part = engine.scene().find("questDialog")->child(i);
            auto* r = part->getComponent<engine::ui::RectTransform>();
            // Children without a RectTransform have no place on the screen to check.
            if (r) {
                EXPECT_TRUE(inside(r->screenRect(), size)) << part->name() << " of the quest dialog at " << at;
            }
        }
    }
}

TEST_F(HudLayoutTest, TheBossBarSitsUnderTheObjectiveClearOfTheRestOfTheTopRow) {
    struct Screen {
        float w, h;
    };
    for (Screen screen : {Screen{960, 540}, Screen{1024, 768}, Screen{390, 844}}) {
        const engine::Vec2 size{screen.w, screen.h};
        services.ui()->setScreenSize(size);
        // Scene 6 is mission 4, the one with the boss.
        engine.loadSceneNow(6);
        for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);
        const std::string at = std::to_string(static_cast<int>(screen.w)) + "x" + std::to_string(static_cast<int>(screen.h));
        // Hidden until the boss comes out, so looked for among all the HUD's children.
        engine::GameObject* hud = engine.scene().find("HUD");
        ASSERT_TRUE(hud);
        Rect bar{};
        for (size_t i = 0; i < hud->childCount(); ++i)
            if (hud->child(i)->name() == "BossHealthBar")
                bar = hud->child(i)->getComponent<engine::ui::RectTransform>()->screenRect();
        // The bar starts as an empty rectangle, so this stops the test if it was not found. An
        // empty one would pass the checks below without proving anything.
        ASSERT_GT(bar.w, 0.0f) << at;
        EXPECT_TRUE(inside(bar, size)) << at;
        for (const char* name : {"HealthBar", "ExpBar", "CoinPanel", "BombPanel", "AmmoPanel", "KillPanel", "btnPause",
                                 "QuestPanel", "Notification"})
            EXPECT_FALSE(overlap(bar, rectOf(name))) << name << " at " << at;
        // Screen y grows downward, so the smaller y is the higher panel.
        EXPECT_LT(rectOf("QuestPanel").y, bar.y) << at;
    }
}

}  // namespace

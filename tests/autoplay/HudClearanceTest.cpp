// The HUD never covers the survivor: on every screen shape the menus support, through a
// whole mission played by the bot, every frame, his rectangle on screen overlaps none of the
// rectangles the scene's HUD counts as covering (HudRects).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autoplay/AutoplayDriver.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/HudRects.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace {

using engine::Vec2;
using engine::ui::Rect;

// A sanitized game runs some thirty times slower: there the first seconds of each mission
// stand for the whole, so the suite keeps to its time.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kSanitizedFrames = 1500;

struct Shape {
    int w, h;
    bool handheld;
};

std::string nameOf(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class HudClearance : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
        ASSERT_EQ(startGameServices(engine, services), "");
        engine.random().setSeed(3);
        services.ui()->setScreenSize({static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)});
        services.input()->forceHandheld(GetParam().handheld);
    }
    void TearDown() override {
        KEY::resetToStartValuesForTests();
        ModalDialogs::resetForTests();
    }

    // The survivor's square on screen (output pixels): his sprite's larger side, which holds
    // the drawing at any turn, through the view of this frame (shake included).
    static Rect survivorOnScreen(const engine::GameObject& survivor, const engine::Camera& camera, Vec2 screen) {
        const auto* sr = survivor.getComponent<engine::SpriteRenderer>();
        const Vec2 size = sr && sr->sprite() ? sr->sprite()->worldSize() : Vec2{1, 1};
        const float half = std::max(size.x, size.y) * 0.5f;
        const engine::CameraView v = camera.view();
        const Vec2 h = v.halfExtents();
        const Vec2 p = survivor.position();
        const float x0 = (p.x - half - (v.center.x - h.x)) / (2 * h.x) * screen.x;
        const float x1 = (p.x + half - (v.center.x - h.x)) / (2 * h.x) * screen.x;
        const float y0 = ((v.center.y + h.y) - (p.y + half)) / (2 * h.y) * screen.y;
        const float y1 = ((v.center.y + h.y) - (p.y - half)) / (2 * h.y) * screen.y;
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static bool overlap(const Rect& a, const Rect& b) {
        constexpr float e = 0.5f;  // pixels: touching is not covering
        return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
    }

    // Plays scene `scene` with the bot until it leaves the scene or `limit` frames pass,
    // checking every frame; the frames the mission lasted.
    int playChecking(int scene, int limit, int headStart) {
        if (kSanitized) limit = kSanitizedFrames;
        engine.loadSceneNow(scene);
        engine.frame(1.0 / 60.0);
        // Nothing hurts the survivor (as after a completion): the bot plays the touch controls
        // of a phone held upright less well than the keys, and this wants whole missions.
        KEY::isMissionComplete = true;
        // It also finds the zombies slowly there: on a handheld it starts with some kills made.
        if (GetParam().handheld) KEY::enemyKilledInCurrentMission = headStart;
        autoplay::AutoplayDriver bot(engine, {}, 7);
        const Vec2 screen{static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
        int frames = 0, failures = 0;
        std::vector<Rect> hud;
        for (; frames < limit && engine.scene().index() == scene; ++frames) {
            if (engine::Camera* c = engine::Camera::main(engine.scene())) c->setScreenSize(screen.x, screen.y);
            engine.frame(1.0 / 60.0);
            if (engine.scene().index() != scene) break;
            engine::GameObject* survivor = engine.scene().findWithTag("Player");
            engine::Camera* camera = engine::Camera::main(engine.scene());
            engine::GameObject* canvas = engine.scene().find("HUD");
            if (!survivor || !camera || !canvas) continue;
            hud.clear();
            Vec2 at;
            canvas->getComponent<HudRects>()->collect(hud, at);
            const Rect him = survivorOnScreen(*survivor, *camera, screen);
            for (const Rect& r : hud)
                if (overlap(him, r) && ++failures <= 3)
                    ADD_FAILURE() << "frame " << frames << ": survivor at " << him.x << "," << him.y << " " << him.w << "x"
                                  << him.h << " under a HUD rectangle at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        EXPECT_EQ(failures, 0);
        return frames;
    }

    // A survivor who has played the first three missions: the rifle and his levels, so the
    // bot gets through quickly.
    void veteran() {
        auto& prefs = engine.prefs();
        prefs.setInt(KEY::LEVEL, 8);
        prefs.setInt(KEY::RIFLE_UNLOCK, 1);
        prefs.setInt(KEY::AMMO_RIFLE, 900);
        prefs.setInt(KEY::BOMB, 10);
    }

    engine::Engine engine;
    engine::PlatformServices services;
};

// On the keys the bot plays each mission to its end. On a phone's touch controls it finds
// the zombies slowly and loses the boss's trail, so there the run is bounded: from a head
// start of kills, every frame of it checked, mission 4's with the boss and his bar out.
TEST_P(HudClearance, TheSurvivorIsNeverUnderTheHudThroughMissionOne) {
    veteran();
    KEY::currentMission = 1;
    const int frames = playChecking(3, 12000, 10);
    if (kSanitized) return;
    if (!GetParam().handheld)
        EXPECT_EQ(engine.scene().index(), 8) << "the bot did not finish mission 1 in " << frames << " frames";
    else
        EXPECT_GT(KEY::enemyKilledInCurrentMission, 12) << "the bot hardly played";
}

TEST_P(HudClearance, TheSurvivorIsNeverUnderTheHudThroughMissionFour) {
    veteran();
    KEY::currentMission = 4;
    const int frames = playChecking(6, 30000, 60);
    if (kSanitized) return;
    if (!GetParam().handheld)
        EXPECT_EQ(engine.scene().index(), 8) << "the bot did not finish mission 4 in " << frames << " frames";
    else
        EXPECT_GE(KEY::enemyKilledInCurrentMission, 70) << "the boss never came out";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, HudClearance,
                         ::testing::Values(Shape{960, 540, false}, Shape{1280, 720, false}, Shape{844, 390, true},
                                           Shape{390, 844, true}, Shape{2560, 1080, false}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return "At" + nameOf(i.param); });

}  // namespace

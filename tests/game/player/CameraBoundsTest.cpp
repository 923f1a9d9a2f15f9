// The view of a mission stops at the map's edges, whatever the screen's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "game/player/CameraBounds.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "support/GameServices.h"

namespace {

using engine::Vec2;

TEST(CameraBounds, ConfineKeepsTheViewInsideOrCentresAMapSmallerThanIt) {
    const Vec2 lo{0, -20}, hi{40, 0};
    const Vec2 half{8, 5};
    struct Case {
        const char* what;
        Vec2 wanted, half, lo, hi, expected;
    } cases[] = {
        {"in the middle it follows", {20, -10}, half, lo, hi, {20, -10}},
        {"at the left and top edges it stops", {1, -1}, half, lo, hi, {8, -5}},
        {"beyond the right and bottom edges it stops", {45, -30}, half, lo, hi, {32, -15}},
        {"a map narrower than the view sits in the middle", {3, -10}, {30, 5}, lo, hi, {20, -10}},
        {"no bounds, no limit", {-100, 100}, half, {}, {}, {-100, 100}},
    };
    for (const Case& c : cases) {
        const Vec2 got = CameraBounds::confine(c.wanted, c.half, c.lo, c.hi);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.what;
    }
}

TEST(CameraBounds, TheViewMovesTheLeastThatTakesTheSurvivorOutFromUnderTheHud) {
    CameraBounds b;
    b.keepClearTop = b.keepClearBottom = b.keepClearSide = 0.0f;
    b.survivorHalf = 0.5f;
    const Vec2 half{8, 5};
    // Rectangles as offsets from the view's centre, lower-left corner first, y up.
    const engine::ui::Rect stick{-8, -5, 3, 3}, panel{-2, 3, 4, 2};
    struct Case {
        const char* what;
        Vec2 survivorOffset;  // where the survivor would sit in the view
        std::vector<engine::ui::Rect> hud;
        Vec2 expectedOffset;
    } cases[] = {
        {"clear of everything it stays", {1, 1}, {stick, panel}, {1, 1}},
        {"nothing to avoid", {-7, -4}, {}, {-7, -4}},
        {"under the stick, the nearer way out is up", {-6, -3}, {stick}, {-6, -1.5f}},
        {"under the stick near its right edge, out to the right", {-5.2f, -4}, {stick}, {-4.5f, -4}},
        {"under the objective, down below it", {0, 3.5f}, {stick, panel}, {0, 2.5f}},
    };
    for (const Case& c : cases) {
        const Vec2 survivor{20, -10};
        const Vec2 centre = b.keepClearOf(survivor - c.survivorOffset, survivor, half, c.hud);
        const Vec2 got = survivor - centre;
        EXPECT_NEAR(got.x, c.expectedOffset.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, c.expectedOffset.y, 1e-4f) << c.what;
    }
}

// Mission 1 as shipped, the survivor carried to the corners of the map: the view stops at the
// map's edges, the survivor kept off the screen's sides.
TEST(CameraBounds, TheMissionViewStaysOnTheMapYetKeepsTheSurvivorClearOfTheScreensEdges) {
    KEY::resetToStartValuesForTests();
    ModalDialogs::resetForTests();
    engine::Engine engine;
    engine::PlatformServices services;
    ASSERT_EQ(startGameServices(engine, services), "");
    engine.loadSceneNow(3);
    engine.frame(1.0 / 60.0);
    engine::Camera* camera = engine::Camera::main(engine.scene());
    ASSERT_TRUE(camera);
    auto* bounds = camera->gameObject().getComponent<CameraBounds>();
    ASSERT_TRUE(bounds);
    ASSERT_LT(bounds->min.x, bounds->max.x) << "the map set the bounds";
    auto* body = engine.scene().findWithTag("Player")->getComponent<engine::Rigidbody>();
    struct Screen {
        float w, h;
    };
    const Vec2 mapMiddle = (bounds->min + bounds->max) * 0.5f;
    // As close to the corners as the outer wall lets the survivor come.
    constexpr float kWall = 1.4f;
    const Vec2 lo = bounds->min + Vec2{kWall, kWall}, hi = bounds->max - Vec2{kWall, kWall};
    const float topVoid = std::max(0.0f, bounds->keepClearTop - kWall);
    // The map's edges alone here: the HUD's rectangles have a test of their own.
    bounds->hudRects = nullptr;
    for (Screen screen : {Screen{960, 540}, Screen{1280, 720}, Screen{390, 844}}) {
        camera->setScreenSize(screen.w, screen.h);
        for (Vec2 at : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
            body->setPosition(at);
            engine.frame(1.0 / 60.0);
            const engine::CameraView v = camera->view();
            const Vec2 h = v.halfExtents();
            const std::string where = std::to_string(screen.w) + "x" + std::to_string(screen.h) + " at " +
                                      std::to_string(at.x) + "," + std::to_string(at.y);
            EXPECT_GE(v.center.x - h.x, bounds->min.x - 1e-3f) << where;
            EXPECT_LE(v.center.x + h.x, bounds->max.x + 1e-3f) << where;
            EXPECT_GE(v.center.y - h.y, bounds->min.y - 1e-3f) << where;
            EXPECT_LE(v.center.y + h.y, bounds->max.y + topVoid + 1e-3f) << where;
            // And the survivor is never under the top row of the HUD or at the screen's sides.
            EXPECT_LE(at.y, v.center.y + h.y - bounds->keepClearTop + 1e-3f) << where;
            EXPECT_GE(at.y, v.center.y - h.y + std::min(bounds->keepClearBottom, h.y) - 1e-3f) << where;
            EXPECT_GE(at.x, v.center.x - h.x + std::min(bounds->keepClearSide, h.x) - 1e-3f) << where;
            EXPECT_LE(at.x, v.center.x + h.x - std::min(bounds->keepClearSide, h.x) + 1e-3f) << where;
        }
        // Away from the edges the view is centred on the survivor again.
        body->setPosition(mapMiddle);
        engine.frame(1.0 / 60.0);
        EXPECT_NEAR(camera->view().center.x, mapMiddle.x, 1e-3f);
        EXPECT_NEAR(camera->view().center.y, mapMiddle.y, 1e-3f);
    }
    KEY::resetToStartValuesForTests();
    ModalDialogs::resetForTests();
}

}  // namespace

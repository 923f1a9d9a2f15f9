// The main camera's view and viewport coordinates, following, and the virtual camera's shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;

namespace {

// Loads a scene built in code as scene 0, runs frames of a sixtieth of a second, and checks where
// the main camera looks and how it turns world points into viewport ones. Tests that move
// something run a frame before reading the view, because following and shaking show up in the view
// during the frame. Pointers taken inside the build function are usable once load returns, since
// the scene is loaded on the spot.
class CameraTest : public ::testing::Test {
protected:
    void load(std::function<void(Scene&)> build) {
        engine.scenes().add(0, std::move(build));
        engine.loadSceneNow(0);
    }
    void frame() { engine.frame(1.0 / 60.0); }
    Engine engine;
};

TEST_F(CameraTest, ViewportMapsTheVisibleRectangleToTheUnitSquare) {
    Camera* cam = nullptr;
    load([&](Scene& s) {
        GameObject& o = s.createObject("cam");
        o.setPosition({10, -4});
        cam = &o.addComponent<Camera>();
        cam->orthographicSize = 5.0f;
    });
    cam->setScreenSize(800, 400);  // aspect 2: the view is 20 by 10
    struct Case {
        Vec2 world;
        Vec2 viewport;
    };
    // The view is centred on (10, -4) with half-sizes 10 and 5, so it spans x 0 to 20 and y -9 to
    // 1. World x 15 therefore gives 15 / 20 = 0.75.
    for (Case c : {Case{{10, -4}, {0.5f, 0.5f}}, Case{{0, -9}, {0, 0}}, Case{{20, 1}, {1, 1}}, Case{{15, -4}, {0.75f, 0.5f}}}) {
        Vec3 v = cam->worldToViewport(Vec3(c.world.x, c.world.y, 3.0f));
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
        // Depth passes through unscaled; x and y alone are normalised.
        EXPECT_EQ(v.z, 3.0f);
        Vec3 back = cam->viewportToWorld(v);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
    EXPECT_EQ(Camera::main(engine.scene()), cam);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    Camera* tagged = nullptr;
    load([&](Scene& s) {
        // The untagged camera is made first, so a lookup that simply took the first camera would
        // fail here.
        s.createObject("other").addComponent<Camera>();
        GameObject& o = s.createObject("main");
        o.setTag(Camera::kMainTag);
        tagged = &o.addComponent<Camera>();
    });
    EXPECT_EQ(Camera::main(engine.scene()), tagged);
}

TEST_F(CameraTest, FollowsItsTargetOrItsVirtualCamera) {
    Camera* cam = nullptr;
    GameObject* player = nullptr;
    VirtualCamera* rig = nullptr;
    load([&](Scene& s) {
        player = &s.createObject("player");
        cam = &s.createObject("cam").addComponent<Camera>();
        cam->follow = player;
    });
    player->setPosition({3, 4});
    frame();
    EXPECT_EQ(cam->view().center, (Vec2{3, 4}));
    EXPECT_EQ(cam->gameObject().position(), (Vec2{3, 4}));

    rig = &engine.scene().createObject("rig").addComponent<VirtualCamera>();
    rig->follow = player;
    rig->followOffset = {0, 1};
    // The plain follow target is still set, so (3, 5) instead of (3, 4) shows that the virtual
    // camera takes precedence.
    cam->virtualCamera = rig;
    frame();
    EXPECT_EQ(cam->view().center, (Vec2{3, 5}));
}

TEST_F(CameraTest, NoiseShakesSmoothlyOnlyWhileTheAmplitudeIsUp) {
    // Uses a fresh engine per run, so two runs differ in nothing but the seed. Returns 71 centres:
    // 0 to 9 before the gain is raised, 10 to 69 while shaking, and 70 after it drops to zero.
    auto run = [](uint32_t seed) {
        Engine e;
        Camera* cam = nullptr;
        VirtualCamera* rig = nullptr;
        e.scenes().add(0, [&](Scene& s) {
            rig = &s.createObject("rig").addComponent<VirtualCamera>();
            rig->profile = NoiseProfile{0.5f, 4.0f, seed};
            cam = &s.createObject("cam").addComponent<Camera>();
        });
        e.loadSceneNow(0);
        std::vector<Vec2> centers;
        for (int i = 0; i < 10; ++i) {
            e.frame(1.0 / 60.0);
            centers.push_back(cam->view().center);
        }
        rig->noise().amplitudeGain = 1.2f;
        rig->noise().frequencyGain = 2.0f;
        for (int i = 0; i < 60; ++i) {
            e.frame(1.0 / 60.0);
            centers.push_back(cam->view().center);
        }
        rig->noise().amplitudeGain = 0.0f;
        e.frame(1.0 / 60.0);
        centers.push_back(cam->view().center);
        return centers;
    };
    auto a = run(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a[i], (Vec2{0, 0}));
    float largest = 0.0f, largestStep = 0.0f;
    for (int i = 10; i < 70; ++i) {
        largest = std::max(largest, a[i].length());
        // At i = 10 this compares with the last still frame, so the onset of the shake is held to
        // the same smoothness.
        largestStep = std::max(largestStep, (a[i] - a[i - 1]).length());
        // Gain 1.2 times the profile's 0.5 allows 0.6 per axis, plus one percent of slack.
        EXPECT_LE(std::fabs(a[i].x), 1.2f * 0.5f * 1.01f);
        EXPECT_LE(std::fabs(a[i].y), 1.2f * 0.5f * 1.01f);
    }
    EXPECT_GT(largest, 0.1f);              // it does shake
    EXPECT_LT(largestStep, largest * 0.8f);  // smoothly, not by jumps
    EXPECT_EQ(a.back(), (Vec2{0, 0}));     // and stops at once

    EXPECT_EQ(run(7), a);   // the same seed shakes the same way
    EXPECT_NE(run(8), a);
}

}  // namespace

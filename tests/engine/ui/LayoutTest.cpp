// Layout against the reference resolution, and hit testing, at more than one screen size.
#include "UiFixture.h"

using namespace uitest;

namespace {

struct Screen {
    Vec2 size;
    float scale;  // expected canvas scale
};

class LayoutAtScreens : public UiFixture, public ::testing::WithParamInterface<Screen> {};

// A layout of the usual kinds: a corner button, a stretched panel with a child, a centred
// dialog scaled from its pivot, a bottom-right joystick.
TEST_P(LayoutAtScreens, RectanglesFollowAnchorsAndScale) {
    const Screen sc = GetParam();
    ui.setScreenSize(sc.size);
    GameObject *corner = nullptr, *panel = nullptr, *inner = nullptr, *dialog = nullptr, *stick = nullptr;
    build([&](Scene& s) {
        GameObject& c = makeCanvas(s);
        corner = &box(s, c, "pause", {1, 0}, {-20, 20}, {80, 60});  // 20 units in from the top-right corner
        panel = &s.createObject("panel", &c);
        panel->addComponent<RectTransform>().stretch(10);
        inner = &box(s, *panel, "inner", {0, 1}, {0, 0}, {100, 50});  // bottom-left of the panel
        dialog = &box(s, c, "dialog", {0.5f, 0.5f}, {0, 0}, {400, 200});
        dialog->setLocalScale({0.5f, 0.5f});
        stick = &box(s, c, "stick", {1, 1}, {-40, -40}, {200, 200});
    });
    const float k = sc.scale;
    const float W = sc.size.x, H = sc.size.y;
    EXPECT_NEAR(ui.nodeOf(*corner).scale, k, 1e-4f);
    EXPECT_TRUE(rectNear(corner->getComponent<RectTransform>()->screenRect(), {W - 100 * k, 20 * k, 80 * k, 60 * k}));
    EXPECT_TRUE(rectNear(ui.nodeOf(*panel).screen, {10 * k, 10 * k, W - 20 * k, H - 20 * k}));
    EXPECT_TRUE(rectNear(ui.nodeOf(*inner).screen, {10 * k, H - 60 * k, 100 * k, 50 * k}));
    EXPECT_TRUE(rectNear(ui.nodeOf(*dialog).screen, {W / 2 - 100 * k, H / 2 - 50 * k, 200 * k, 100 * k}));
    EXPECT_TRUE(rectNear(stick->getComponent<RectTransform>()->screenRect(), {W - 240 * k, H - 240 * k, 200 * k, 200 * k}));

    // Hit testing at this size: inside, just outside, and the scaled dialog's true extent.
    EXPECT_EQ(ui.raycast({W - 60 * k, 50 * k}).object, corner);
    EXPECT_EQ(ui.raycast({W - 19 * k, 50 * k}).object, nullptr);
    EXPECT_EQ(ui.raycast({W / 2 + 90 * k, H / 2}).object, dialog);
    EXPECT_EQ(ui.raycast({W / 2 + 110 * k, H / 2}).object, nullptr);  // inside its unscaled size only
    EXPECT_EQ(ui.raycast({W - 140 * k, H - 140 * k}).object, stick);
    EXPECT_EQ(ui.raycast({20 * k, H - 30 * k}).object, inner);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutAtScreens,
                         ::testing::Values(Screen{{1280, 720}, 1.0f}, Screen{{1920, 1080}, 1.5f},
                                           // 4:3: halfway (geometrically) between 0.625 and 0.8333
                                           Screen{{800, 600}, 0.72168784f}));

TEST(CanvasScale, MatchWidthOrHeight) {
    Canvas c;
    c.matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(c.scaleFactorFor({2560, 720}), 2.0f);
    c.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(c.scaleFactorFor({2560, 720}), 1.0f);
    c.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c.scaleFactorFor({2560, 720}), 1.41421356f, 1e-5f);
    EXPECT_FLOAT_EQ(c.scaleFactorFor({0, 0}), 1.0f);  // a minimised window lays nothing out wrong
}

TEST(RectTransformOffsets, OffsetsAndSizeAgree) {
    RectTransform rt;
    rt.anchorMin = {0.2f, 0.0f};
    rt.anchorMax = {0.8f, 1.0f};
    rt.pivot = {0.25f, 0.75f};
    rt.setOffsets({5, 10}, {-15, -20});
    EXPECT_EQ(rt.offsetMin(), (Vec2{5, 10}));
    EXPECT_EQ(rt.offsetMax(), (Vec2{-15, -20}));
    // Parent 1000 × 500: anchors span x 200..800, y 0..500.
    EXPECT_TRUE(rectNear(rt.rectIn({0, 0, 1000, 500}), {205, 10, 580, 470}));
}

TEST_F(UiFixture, TopMostFirstAndPassThrough) {
    GameObject *under = nullptr, *over = nullptr, *ghost = nullptr, *child = nullptr, *topCanvasBox = nullptr;
    build([&](Scene& s) {
        GameObject& top = makeCanvas(s, "top");
        top.getComponent<Canvas>()->sortingOrder = 5;
        topCanvasBox = &box(s, top, "topBox", {0, 0}, {0, 0}, {50, 50});
        GameObject& c = makeCanvas(s);
        under = &box(s, c, "under", {0.5f, 0.5f}, {0, 0}, {300, 300});
        over = &box(s, c, "over", {0.5f, 0.5f}, {0, 0}, {100, 100});  // later sibling: on top
        child = &box(s, *under, "child", {0, 0}, {0, 0}, {40, 40});   // the child of the one below
        ghost = &box(s, c, "ghost", {0, 0}, {0, 0}, {100, 100});
        ghost->getComponent<UiImage>()->raycastTarget = false;
    });
    EXPECT_EQ(ui.raycast({640, 360}).object, over);
    EXPECT_EQ(ui.raycast({500, 220}).object, child);
    EXPECT_EQ(ui.raycast({520, 360}).object, under);
    // The canvas of higher sorting order is above the other, though made first.
    EXPECT_EQ(ui.raycast({10, 10}).object, topCanvasBox);
    EXPECT_EQ(ui.raycast({70, 70}).object, nullptr);  // the ghost lets pointers through

    over->addComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui.raycast({640, 360}).object, under);
    under->getComponent<CanvasGroup>();  // none yet
    under->addComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui.raycast({500, 220}).object, nullptr);  // governs its whole subtree
    over->setActive(false);
    EXPECT_EQ(ui.nodeOf(*over).object, nullptr);
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject *panel = nullptr, *leaf = nullptr;
    build([&](Scene& s) {
        GameObject& c = makeCanvas(s);
        panel = &box(s, c, "panel", {0.5f, 0.5f}, {0, 0}, {300, 300});
        panel->addComponent<CanvasGroup>().alpha = 0.5f;
        leaf = &box(s, *panel, "leaf", {0.5f, 0.5f}, {0, 0}, {10, 10});
        leaf->addComponent<CanvasGroup>().alpha = 0.5f;
    });
    EXPECT_FLOAT_EQ(ui.nodeOf(*leaf).group.alpha, 0.25f);
    EXPECT_FLOAT_EQ(groupStateOf(*leaf).alpha, 0.25f);
}

}  // namespace

#include "engine/render/Animator.h"

namespace {

// A fade overlay and a dialog popping in: clips drive an image's alpha, a group's alpha, an
// element's position (canvas units) and its scale, which the layout applies from the pivot.
TEST_F(UiFixture, AnimationClipsDriveInterfaceProperties) {
    AnimationClip clip;
    clip.name = "ShowMenu";
    clip.addCurve(AnimatedProperty::Alpha, {{0, 0}, {1, 1}}, "fade")
        .addCurve(AnimatedProperty::Alpha, {{0, 0}, {1, 1}}, "dialog")
        .addCurve(AnimatedProperty::PositionY, {{0, 100}, {1, 0}}, "dialog")
        .addCurve(AnimatedProperty::ScaleX, {{0, 0.5f}, {1, 1}}, "dialog")
        .addCurve(AnimatedProperty::ScaleY, {{0, 0.5f}, {1, 1}}, "dialog")
        .addCurve(AnimatedProperty::Alpha, {{0, 1}, {1, 0}}, "hud");
    auto controller = std::make_shared<AnimatorController>("menu");
    controller->addState("show", std::make_shared<const AnimationClip>(clip), /*loop=*/false);
    GameObject *fade = nullptr, *dialog = nullptr;
    build([&](Scene& s) {
        GameObject& c = makeCanvas(s);
        c.addComponent<Animator>(controller);
        fade = &s.createObject("fade", &c);
        fade->addComponent<RectTransform>().stretch();
        fade->addComponent<UiImage>().color = Color::black();
        dialog = &box(s, c, "dialog", {0.5f, 0.5f}, {0, 0}, {400, 200});
        dialog->addComponent<CanvasGroup>();
        s.createObject("hud", &c).addComponent<CanvasGroup>();
    });
    for (int i = 0; i < 30; ++i) frame();  // half way
    EXPECT_NEAR(fade->getComponent<UiImage>()->color.a, 0.5f, 0.03f);
    // On an object with two colour targets the first component that takes it wins.
    EXPECT_NEAR(dialog->getComponent<UiImage>()->color.a, 0.5f, 0.03f);
    EXPECT_EQ(dialog->getComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_NEAR(engine.scene().find("hud")->getComponent<CanvasGroup>()->alpha, 0.5f, 0.03f);
    const Rect mid = ui.nodeOf(*dialog).screen;
    EXPECT_NEAR(mid.w, 300.0f, 6.0f);
    EXPECT_NEAR(mid.y + mid.h / 2, 360.0f + 50.0f, 2.0f);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(fade->getComponent<UiImage>()->color.a, 1.0f, 1e-4f);
    EXPECT_TRUE(rectNear(ui.nodeOf(*dialog).screen, {440, 260, 400, 200}, 0.05f));
}

}  // namespace

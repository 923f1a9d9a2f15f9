// World drawing: tint, sorting, replacing and clearing sprites, mirroring, pivot and
// rotation, the view, and the order of world, interface and overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;
using rendertest::solidImage;

namespace {

class RendererTest : public rendertest::RenderFixture {
protected:
    // A 10 × 10 pixel picture shown as one world unit.
    static SpritePtr square(uint8_t r, uint8_t g, uint8_t b, Vec2 pivot = {0.5f, 0.5f}) {
        return makeSprite(makeTexture(solidImage(10, 10, r, g, b)), 10.0f, pivot);
    }
    static SpriteRenderer& addSprite(Scene& s, const char* name, SpritePtr sprite, Vec2 at = {}) {
        GameObject& o = s.createObject(name);
        o.setPosition(at);
        return o.addComponent<SpriteRenderer>(std::move(sprite));
    }
};

TEST_F(RendererTest, TintMultipliesTheSpriteAndOnlyItsRectangleIsCovered) {
    show([](Scene& s) { addSprite(s, "a", square(255, 255, 255)).setColor({1.0f, 0.0f, 0.0f, 1.0f}); });
    EXPECT_EQ(pixel(100, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(95, 45), (Rgb{255, 0, 0}));   // top-left pixel of the unit square
    EXPECT_EQ(pixel(104, 54), (Rgb{255, 0, 0}));  // bottom-right
    EXPECT_EQ(pixel(94, 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(105, 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(100, 44), (Rgb{0, 0, 0}));
}

TEST_F(RendererTest, HalfAlphaTintBlendsWithWhatIsBelow) {
    show([](Scene& s) { addSprite(s, "a", square(255, 255, 255)).setColor({1.0f, 1.0f, 1.0f, 0.5f}); });
    Rgb p = pixel(100, 50);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_EQ(p.r, p.g);
}

// The sprite that ends on top of two overlapping ones, for each way of ordering them.
struct SortCase {
    const char* name;
    int layerA, orderA, layerB, orderB;
    bool bOnTop;  // B is created after A
};

class SortingTest : public RendererTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingTest, HigherLayerThenHigherOrderThenLaterObjectIsOnTop) {
    const SortCase c = GetParam();
    show([&](Scene& s) {
        auto& a = addSprite(s, "a", square(255, 0, 0));
        a.sortingLayer = c.layerA;
        a.sortingOrder = c.orderA;
        auto& b = addSprite(s, "b", square(0, 0, 255));
        b.sortingLayer = c.layerB;
        b.sortingOrder = c.orderB;
    });
    EXPECT_EQ(pixel(100, 50), c.bOnTop ? (Rgb{0, 0, 255}) : (Rgb{255, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SortingTest,
                         ::testing::Values(SortCase{"SameEverything", 0, 0, 0, 0, true},
                                           SortCase{"LayerBeatsCreation", 1, 0, 0, 0, false},
                                           SortCase{"LayerBeatsOrder", 0, 50, 1, -50, true},
                                           SortCase{"OrderWithinLayer", 0, 2, 0, 1, false},
                                           SortCase{"NegativeLayerBelow", -1, 0, 0, 0, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RendererTest, ClearedSpriteDrawsNothingAndAReplacementDrawsAtOnce) {
    SpriteRenderer* sr = nullptr;
    show([&](Scene& s) { sr = &addSprite(s, "a", square(255, 0, 0)); });
    ASSERT_EQ(pixel(100, 50), (Rgb{255, 0, 0}));
    sr->setSprite(nullptr);
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(pixel(100, 50), (Rgb{0, 0, 0}));
    sr->setSprite(square(0, 255, 0));
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(pixel(100, 50), (Rgb{0, 255, 0}));
}

TEST_F(RendererTest, InactiveObjectsAndDisabledSpritesAreNotDrawn) {
    SpriteRenderer* a = nullptr;
    SpriteRenderer* b = nullptr;
    show([&](Scene& s) {
        a = &addSprite(s, "a", square(255, 0, 0), {-3, 0});
        b = &addSprite(s, "b", square(0, 255, 0), {3, 0});
    });
    a->gameObject().setActive(false);
    b->setEnabled(false);
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(pixel(70, 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(130, 50), (Rgb{0, 0, 0}));
}

TEST_F(RendererTest, FlipAndNegativeScaleMirrorAboutThePivot) {
    // Left half red, right half blue, hung from its left edge.
    Bitmap img = solidImage(10, 10, 255, 0, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) img.at(x, y)[0] = 0, img.at(x, y)[2] = 255;
    SpritePtr sprite = makeSprite(makeTexture(img, "halves", false), 10.0f, {0.0f, 0.5f});
    SpriteRenderer* sr = nullptr;
    show([&](Scene& s) { sr = &addSprite(s, "a", sprite); });
    EXPECT_EQ(pixel(101, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(108, 50), (Rgb{0, 0, 255}));

    // Mirrored about the pivot, the picture now lies left of the object, red outermost.
    sr->flipX = true;
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(pixel(98, 50), (Rgb{255, 0, 0})) << "flipX";
    EXPECT_EQ(pixel(92, 50), (Rgb{0, 0, 255})) << "flipX";
    EXPECT_EQ(pixel(105, 50), (Rgb{0, 0, 0})) << "flipX";

    sr->flipX = false;
    sr->gameObject().setLocalScale({-1.0f, 1.0f});
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(pixel(98, 50), (Rgb{255, 0, 0})) << "negative scale";
    EXPECT_EQ(pixel(92, 50), (Rgb{0, 0, 255})) << "negative scale";
}

TEST_F(RendererTest, RotationIsCounterClockwiseAboutThePivotAndScaleStretches) {
    // A 2 × 1 unit bar hung from its left end, turned 90°: it must point up (+y, screen −y).
    SpritePtr bar = makeSprite(makeTexture(solidImage(20, 10, 255, 255, 255)), 10.0f, {0.0f, 0.5f});
    show([&](Scene& s) {
        auto& sr = addSprite(s, "bar", bar);
        sr.gameObject().setRotation(90.0f);
        sr.gameObject().setLocalScale({2.0f, 1.0f});
    });
    EXPECT_EQ(pixel(100, 40), (Rgb{255, 255, 255}));  // 1 unit up
    EXPECT_EQ(pixel(100, 13), (Rgb{255, 255, 255}));  // 3.7 units up: scale 2 makes it 4 long
    EXPECT_EQ(pixel(100, 60), (Rgb{0, 0, 0}));        // nothing below the pivot
    EXPECT_EQ(pixel(110, 45), (Rgb{0, 0, 0}));        // nor to the right
}

TEST_F(RendererTest, ViewMapsWorldToScreenWithYUpAndBack) {
    renderer_->setView({{10.0f, -4.0f}, 2.5f});  // 20 px a unit
    EXPECT_FLOAT_EQ(renderer_->pixelsPerUnit(), 20.0f);
    Vec2 s = renderer_->worldToScreen({11.0f, -3.0f});
    EXPECT_FLOAT_EQ(s.x, 120.0f);
    EXPECT_FLOAT_EQ(s.y, 30.0f);
    Vec2 w = renderer_->screenToWorld(s);
    EXPECT_FLOAT_EQ(w.x, 11.0f);
    EXPECT_FLOAT_EQ(w.y, -3.0f);

    // Sprites follow the view: the square at the view's centre lands mid-screen.
    show([&](Scene& sc) { addSprite(sc, "a", square(0, 255, 0), {10.0f, -4.0f}); });
    EXPECT_EQ(pixel(100, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(109, 59), (Rgb{0, 255, 0}));  // 2 units wide now
}

TEST_F(RendererTest, MainCameraAndItsShakeDecideTheView) {
    Camera* cam = nullptr;
    VirtualCamera* rig = nullptr;
    show([&](Scene& s) {
        addSprite(s, "a", square(0, 255, 0), {5.0f, 5.0f});
        GameObject& c = s.createObject("camera");
        c.setTag(Camera::kMainTag);
        c.setPosition({5.0f, 5.0f});
        cam = &c.addComponent<Camera>();
        cam->orthographicSize = 2.5f;
        GameObject& r = s.createObject("rig");
        r.setPosition({5.0f, 5.0f});
        rig = &r.addComponent<VirtualCamera>();
    });
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);  // told the output's shape
    EXPECT_FLOAT_EQ(renderer_->pixelsPerUnit(), 20.0f);
    EXPECT_EQ(pixel(100, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(85, 50), (Rgb{0, 0, 0}));  // a unit square is 20 px now

    rig->noise().amplitudeGain = 4.0f;
    engine_.frame(1.0 / 60.0);
    engine_.frame(1.0 / 60.0);
    Vec2 shake = rig->shakeOffset();
    ASSERT_GT(shake.length(), 0.0f);
    View v = renderer_->view();
    EXPECT_FLOAT_EQ(v.center.x, 5.0f + shake.x);
    EXPECT_FLOAT_EQ(v.center.y, 5.0f + shake.y);
}

// Cameras and drawables are found on their scene's roll, which they join when enabled on an
// active object and leave when disabled, deactivated or destroyed; the main camera is still
// the first tagged one in creation order, and drawing ties keep creation order.
TEST_F(RendererTest, CamerasAndDrawablesAreFoundWhileEnabledAndNotOnceSwitchedOff) {
    enum class Off { Component, Object, Parent, Destroyed };
    for (Off off : {Off::Component, Off::Object, Off::Parent, Off::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(off));
        GameObject* rigs[2] = {};
        Camera* cams[2] = {};
        SpriteRenderer* sprites[2] = {};
        show([&](Scene& s) {
            for (int i = 0; i < 2; ++i) {
                rigs[i] = &s.createObject("rig");
                GameObject& c = s.createObject("camera", rigs[i]);
                c.setTag(Camera::kMainTag);
                cams[i] = &c.addComponent<Camera>();
                sprites[i] = &c.addComponent<SpriteRenderer>(square(255, 0, 0));
            }
            s.createObject("untagged").addComponent<Camera>();
        });
        auto drawn = [&] { return std::vector<Drawable*>(renderer_->drawOrder()); };
        EXPECT_EQ(Camera::main(engine_.scene()), cams[0]);
        EXPECT_EQ(drawn(), (std::vector<Drawable*>{sprites[0], sprites[1]}));

        GameObject& first = cams[0]->gameObject();
        auto switchOff = [&](bool on) {
            switch (off) {
                case Off::Component:
                    cams[0]->setEnabled(on);
                    sprites[0]->setEnabled(on);
                    break;
                case Off::Object: first.setActive(on); break;
                case Off::Parent: rigs[0]->setActive(on); break;
                case Off::Destroyed: engine_.scene().destroy(*rigs[0]); break;
            }
        };
        switchOff(false);
        engine_.frame(1.0 / 60.0);
        EXPECT_EQ(Camera::main(engine_.scene()), cams[1]);
        EXPECT_EQ(drawn(), (std::vector<Drawable*>{sprites[1]}));
        if (off == Off::Destroyed) continue;
        // Back on: made first, so first again.
        switchOff(true);
        EXPECT_EQ(Camera::main(engine_.scene()), cams[0]);
        EXPECT_EQ(drawn(), (std::vector<Drawable*>{sprites[0], sprites[1]}));
    }
}

// An object kept across a scene load is found in the next scene, before its own objects.
TEST_F(RendererTest, AKeptCameraAndSpriteAreFoundInTheNextScene) {
    Camera* kept = nullptr;
    SpriteRenderer* keptSprite = nullptr;
    SpriteRenderer* fresh = nullptr;
    show([&](Scene& s) {
        GameObject& o = s.createObject("kept");
        kept = &o.addComponent<Camera>();
        keptSprite = &o.addComponent<SpriteRenderer>(square(255, 0, 0));
        s.keepAcrossLoads(o);
    });
    engine_.scenes().add(1, [&](Scene& s) {
        s.createObject("other").addComponent<Camera>();
        fresh = &s.createObject("fresh").addComponent<SpriteRenderer>(square(0, 255, 0));
    });
    engine_.scenes().load(1);
    engine_.frame(1.0 / 60.0);
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(Camera::main(engine_.scene()), kept);
    EXPECT_EQ(std::vector<Drawable*>(renderer_->drawOrder()), (std::vector<Drawable*>{keptSprite, fresh}));
}

TEST_F(RendererTest, WorldThenInterfaceThenOverlay) {
    struct OverlayBox : Component {
        void onOverlay() override {
            engine().get<Renderer>().fillRect({150, 0}, {50, 100}, Color{1, 1, 0, 1});
        }
    };
    int id = renderer_->addInterfaceDrawer([](Renderer& r) { r.fillRect({100, 0}, {100, 100}, Color{0, 0, 1, 1}); });
    show([](Scene& s) {
        auto& big = s.createObject("world");
        big.addComponent<SpriteRenderer>(makeSprite(makeTexture(solidImage(200, 100, 255, 0, 0)), 10.0f));
        big.addComponent<OverlayBox>();
    });
    EXPECT_EQ(pixel(50, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(120, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(170, 50), (Rgb{255, 255, 0}));

    renderer_->removeInterfaceDrawer(id);
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(pixel(120, 50), (Rgb{255, 0, 0}));
}

TEST_F(RendererTest, ScreenSpaceQuadTurnsAboutItsPivot) {
    // A 40 × 10 bar with its pivot at its left middle, turned 90° counter-clockwise: up.
    DrawOptions o;
    o.tint = Color::white();
    o.pivot = {0.0f, 0.5f};
    o.rotation = 90.0f;
    renderer_->addInterfaceDrawer([&](Renderer& r) { r.fillRect({100, 60}, {40, 10}, o); });
    show([](Scene&) {});
    EXPECT_EQ(pixel(100, 30), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(120, 60), (Rgb{0, 0, 0}));
}

TEST_F(RendererTest, AQuadReachingIntoTheOutputIsDrawnAndOneWhollyOffItIsNot) {
    // 300 × 10 bars on the 200 × 100 output, pivot at the left middle.
    struct Bar {
        Vec2 at;
        float degrees;
        bool shows;
        int x, y;  // a pixel it covers when it shows
    };
    const Bar bars[] = {
        {{-250, 50}, 0.0f, true, 20, 50},     // from far left into the output
        {{100, 150}, 90.0f, true, 100, 40},   // from below, turned up through the middle
        {{-50, -50}, -45.0f, true, 60, 60},   // from beyond the top-left corner, turned down to it
        {{-350, 50}, 0.0f, false, 0, 0},      // ends short of the left edge
        {{100, 160}, 180.0f, false, 0, 0},    // below, turned away along the bottom
        {{520, 50}, 90.0f, false, 0, 0},      // far right, turned up
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(testing::Message() << b.at.x << ", " << b.at.y << " at " << b.degrees);
        DrawOptions o;
        o.tint = Color::white();
        o.pivot = {0.0f, 0.5f};
        o.rotation = b.degrees;
        const int drawer = renderer_->addInterfaceDrawer([o, b](Renderer& r) { r.fillRect(b.at, {300, 10}, o); });
        show([](Scene&) {});
        EXPECT_EQ(renderer_->drawCount(), b.shows ? 1 : 0);
        if (b.shows) {
            EXPECT_EQ(pixel(b.x, b.y), (Rgb{255, 255, 255}));
        }
        renderer_->removeInterfaceDrawer(drawer);
    }
}

TEST_F(RendererTest, DrawingCanBeSwitchedOffForFramesNobodySees) {
    show([](Scene& s) { addSprite(s, "a", square(255, 0, 0)); });
    renderer_->setClearColor(Color{0, 1, 0, 1});
    renderer_->setDrawingEnabled(false);
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(pixel(0, 0), (Rgb{0, 0, 0}));  // untouched since the last drawn frame
    EXPECT_EQ(renderer_->drawCount(), 1);
}

TEST_F(RendererTest, OverlayHooksRunInUndrawnFramesWithoutDrawing) {
    struct Painter : Component {
        void onOverlay() override {
            ++calls;
            engine().get<Renderer>().fillRect({0, 0}, {200, 100}, Color{0, 0, 1, 1});
        }
        int calls = 0;
    };
    Painter* p = nullptr;
    renderer_->setDrawingEnabled(false);
    show([&](Scene& s) { p = &s.createObject("p").addComponent<Painter>(); });
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(p->calls, 2);
    EXPECT_EQ(pixel(10, 10), (Rgb{0, 0, 0}));
    renderer_->setDrawingEnabled(true);
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(p->calls, 3);
    EXPECT_EQ(pixel(10, 10), (Rgb{0, 0, 255}));
}

}  // namespace

// --- interface layer ---------------------------------------------------------------------

// A layer twice as fine as the 200 × 100 output that keeps what it is given.
struct RecordingLayer final : InterfaceLayer {
    Vec2 size() override { return {400.0f, 200.0f}; }
    void beginFrame() override {
        ++begun;
        quads.clear();
    }
    void drawQuad(const Texture& texture, const Vertex (&q)[4]) override {
        quads.push_back({texture.id(), {q[0], q[1], q[2], q[3]}});
    }
    void endFrame() override { ++ended; }
    struct Quad {
        uint64_t texture;
        std::vector<Vertex> corners;
    };
    std::vector<Quad> quads;
    int begun = 0, ended = 0;
};

TEST_F(RendererTest, WithAnInterfaceLayerTheWorldIsScaledDownAndTheInterfaceAndOverlayGoToTheLayer) {
    struct OverlayBox : Component {
        void onOverlay() override { engine().get<Renderer>().fillRect({300, 0}, {100, 200}, Color{1, 1, 0, 1}); }
    };
    RecordingLayer layer;
    renderer_->setInterfaceLayer(&layer);
    EXPECT_EQ(renderer_->outputSize(), (Vec2{400.0f, 200.0f}));
    Vec2 seenByInterface{};
    renderer_->addInterfaceDrawer([&](Renderer& r) {
        seenByInterface = r.outputSize();
        r.fillRect({10, 20}, {30, 40}, Color{0, 0, 1, 1});
    });
    // A unit square at the origin: 20 × 20 of the layer's pixels, 10 × 10 of the world's.
    show([](Scene& s) {
        addSprite(s, "a", square(255, 0, 0));
        s.createObject("overlay").addComponent<OverlayBox>();
    });
    EXPECT_EQ(seenByInterface, (Vec2{400.0f, 200.0f}));
    EXPECT_EQ(renderer_->pixelsPerUnit(), 20.0f);
    EXPECT_EQ(renderer_->worldToScreen({0, 0}), (Vec2{200.0f, 100.0f}));
    EXPECT_EQ(pixel(100, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(95, 45), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(104, 54), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(94, 50), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(105, 50), (Rgb{0, 0, 0}));
    // Neither the interface nor the overlay reached the world's output.
    EXPECT_EQ(pixel(12, 20), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(170, 50), (Rgb{0, 0, 0}));

    EXPECT_EQ(layer.begun, 1);
    EXPECT_EQ(layer.ended, 1);
    ASSERT_EQ(layer.quads.size(), 2u);
    const auto& box = layer.quads[0].corners;
    EXPECT_EQ((Vec2{box[0].x, box[0].y}), (Vec2{10.0f, 20.0f}));
    EXPECT_EQ((Vec2{box[2].x, box[2].y}), (Vec2{40.0f, 60.0f}));
    EXPECT_EQ((Rgb{box[0].r, box[0].g, box[0].b}), (Rgb{0, 0, 255}));
    EXPECT_EQ(layer.quads[1].corners[1].x, 400.0f);

    // Without the layer the frame is drawn as before, all of it into the SDL output.
    renderer_->setInterfaceLayer(nullptr);
    engine_.frame(1.0 / 60.0);
    EXPECT_EQ(renderer_->outputSize(), (Vec2{200.0f, 100.0f}));
    EXPECT_EQ(pixel(100, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(12, 20), (Rgb{0, 0, 255}));
    EXPECT_EQ(layer.ended, 1);
}

TEST_F(RendererTest, TheLayerGetsTheQuadSdlWouldDrawTurnedAndMirrored) {
    RecordingLayer layer;
    renderer_->setInterfaceLayer(&layer);
    auto strip = makeTexture(solidImage(40, 10, 255, 255, 255));
    DrawOptions o;
    o.tint = Color{1, 1, 1, 0.5f};
    o.pivot = {0.0f, 0.5f};
    o.rotation = 90.0f;  // counter-clockwise: the bar points up from its pivot
    o.flipX = true;
    renderer_->addInterfaceDrawer([&](Renderer& r) {
        r.drawTexture(*strip, PixelRect{10, 0, 20, 10}, {100, 60}, {40, 10}, o);
        r.drawRect({5, 5}, {10, 4}, Color::white());
    });
    show([](Scene&) {});
    ASSERT_EQ(layer.quads.size(), 5u);  // the strip, then the outline as four bars
    const auto& q = layer.quads[0].corners;
    auto at = [&](int i) { return Vec2{q[i].x, q[i].y}; };
    auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; };
    EXPECT_TRUE(near(at(0), {95, 60})) << at(0).x << ", " << at(0).y;
    EXPECT_TRUE(near(at(1), {95, 20})) << at(1).x << ", " << at(1).y;
    EXPECT_TRUE(near(at(2), {105, 20})) << at(2).x << ", " << at(2).y;
    EXPECT_TRUE(near(at(3), {105, 60})) << at(3).x << ", " << at(3).y;
    // The source columns 10 to 30 of 40, mirrored.
    EXPECT_FLOAT_EQ(q[0].u, 0.75f);
    EXPECT_FLOAT_EQ(q[1].u, 0.25f);
    EXPECT_FLOAT_EQ(q[0].v, 0.0f);
    EXPECT_FLOAT_EQ(q[3].v, 1.0f);
    EXPECT_EQ(q[0].a, 128);
    // The outline's bars lie inside its rectangle and cover its edge once.
    float area = 0.0f;
    for (size_t i = 1; i < layer.quads.size(); ++i) {
        const auto& b = layer.quads[i].corners;
        EXPECT_GE(b[0].x, 5.0f);
        EXPECT_GE(b[0].y, 5.0f);
        EXPECT_LE(b[2].x, 15.0f);
        EXPECT_LE(b[2].y, 9.0f);
        area += (b[2].x - b[0].x) * (b[2].y - b[0].y);
    }
    EXPECT_EQ(area, 10.0f * 4.0f - 8.0f * 2.0f);
}

// The headless screenshot: a small scene (a tinted sprite, and an interface with a text, a
// button and the joystick) drawn by SDL's software renderer on the offscreen driver and
// saved as PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/FontCache.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "support/TempPath.h"

using namespace engine;

namespace {

// Draws one known scene without a display, saves the last frame and reads single pixels back to
// see that each part was drawn. buildScene places the parts at fixed spots with the help of solid
// and uiObject, and the coordinates checked in the test follow from those numbers, so the layout
// and the checks must change together. The picture is asked for through the options before init,
// and a failure to write it is reported by runError after the run.
std::string tempPath(const char* name) { return privateTempPath(name).string(); }

// Sets every byte of the bitmap to v, so 255 gives plain white, which a tint turns into exactly
// the tint's own colour.
Bitmap solid(int w, int h, uint8_t v) {
    Bitmap img(w, h);
    std::fill(img.pixels.begin(), img.pixels.end(), v);
    return img;
}

// The anchor is a fraction of the parent, {0, 0} its top left and {1, 1} its bottom right, and the
// position is an offset from there for the matching corner of the object.
GameObject& uiObject(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = s.createObject(name, parent);
    o.addComponent<ui::RectTransform>().place(anchor, position, size);
    return o;
}

void buildScene(Scene& s) {
    // A white square tinted pure red, 2 units wide, in the middle of a 1280 × 720 output
    // whose view is 10 units high (72 px a unit).
    GameObject& crate = s.createObject("crate");
    // 64 pixels at 32 a unit make 2 units, or 144 output pixels: x from 568 to 712.
    auto& sr = crate.addComponent<SpriteRenderer>(makeSprite(makeTexture(solid(64, 64, 255)), 32.0f));
    sr.setColor(Color::red());

    // The interface at its reference resolution, so canvas units are output pixels here.
    GameObject& canvas = s.createObject("canvas");
    canvas.addComponent<ui::Canvas>();

    GameObject& title = uiObject(s, "title", &canvas, {0, 0}, {40, 30}, {400, 60});
    auto& t = title.addComponent<ui::Text>();
    t.text = "Mission 1";
    t.fontSize = 48;
    t.color = Color{1.0f, 0.9f, 0.2f, 1.0f};

    // Its bottom right corner is at 1280 - 60 and 720 - 40, so it covers x 1000 to 1220 and y 600
    // to 680.
    GameObject& button = uiObject(s, "btnStart", &canvas, {1, 1}, {-60, -40}, {220, 80});
    button.addComponent<ui::Image>().color = Color{0.2f, 0.45f, 0.9f, 1.0f};
    button.addComponent<ui::Button>();
    GameObject& label = s.createObject("label", &button);
    auto& lt = label.addComponent<ui::Text>();
    lt.text = "Start";
    lt.fontSize = 40;
    lt.alignment = ui::TextAnchor::MiddleCenter;

    // Covers x 50 to 270 and y 450 to 670, so the base and the handle share the centre (160, 560).
    GameObject& base = uiObject(s, "joystick", &canvas, {0, 1}, {50, -50}, {220, 220});
    auto& baseImage = base.addComponent<ui::Image>();
    baseImage.shape = ui::Image::Shape::Disc;
    baseImage.color = Color{1, 1, 1, 0.35f};
    auto& stick = base.addComponent<ui::Joystick>();
    GameObject& handle = uiObject(s, "handle", &base, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& handleImage = handle.addComponent<ui::Image>();
    handleImage.shape = ui::Image::Shape::Disc;
    handleImage.color = Color{1, 1, 1, 0.9f};
    stick.handle = handle.getComponent<ui::RectTransform>();
}

TEST(ScreenshotTest, HeadlessRunSavesTheLastFrameWithTintTextAndWidgets) {
    const std::string path = tempPath("deadtown_screenshot_test.png");
    std::remove(path.c_str());
    Engine engine;
    engine.scenes().add(0, buildScene);
    HeadlessPlatform platform;
    PlatformOptions o;
    o.frames = 3;
    o.screenshotPath = path;
    std::string error;
    ASSERT_TRUE(platform.init(engine, o, error)) << error;
    engine.loadSceneNow(0);
    EXPECT_EQ(platform.run(), 3);
    EXPECT_EQ(platform.runError(), "");
    platform.shutdown();

    Bitmap png;
    ASSERT_TRUE(loadImage(path, png, error)) << error;
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);
    std::set<uint32_t> colours;
    for (int y = 0; y < png.height; y += 4)
        for (int x = 0; x < png.width; x += 4) {
            const uint8_t* p = png.at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    // One sample in every 4 pixels each way. A blank picture has a single colour; the smoothed
    // edges of letters and discs bring many more.
    EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) blank";

    auto rgb = [&](int x, int y) {
        const uint8_t* p = png.at(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(640, 360), (std::array<int, 3>{255, 0, 0})) << "the sprite's tint";
    // x = 720 is 8 pixels past the sprite's right edge, which also catches a sprite drawn too
    // large.
    EXPECT_EQ(rgb(640 + 80, 360), rgb(5, 700)) << "beyond the sprite: the clear colour";
    // The colour times 255, rounded: 0.2 gives 51, 0.45 gives 115 and 0.9 gives 230. The point
    // lies near the corner, clear of the label.
    EXPECT_EQ(rgb(1010, 610), (std::array<int, 3>{51, 115, 230})) << "the button";
    EXPECT_EQ(rgb(160, 560)[0], rgb(160, 560)[1]) << "the joystick handle is grey-white";
    EXPECT_GT(rgb(160, 560)[0], 200);
    // x = 70 is 90 from the centre: outside the handle's radius of 50, inside the base's 110.
    EXPECT_GT(rgb(70, 560)[0], rgb(5, 700)[0] + 40) << "the joystick base, fainter";
    EXPECT_LT(rgb(70, 560)[0], rgb(160, 560)[0]);
    int labelInk = 0;
    for (int y = 610; y < 670; ++y)
        for (int x = 1060; x < 1160; ++x)
            if (rgb(x, y)[0] > 240 && rgb(x, y)[2] > 240) ++labelInk;
    // The button's own red is 51, so a pixel with both red and blue above 240 can only be part of
    // a letter.
    EXPECT_GT(labelInk, 100) << "the button's label";
    // The title's yellow letters.
    int yellow = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 40; x < 300; ++x) {
            auto c = rgb(x, y);
            // The title's colour is about (255, 230, 51); the limits leave room for softened
            // edges.
            if (c[0] > 200 && c[1] > 180 && c[2] < 100) ++yellow;
        }
    EXPECT_GT(yellow, 100) << "the title text";
    std::remove(path.c_str());
}

TEST(ScreenshotTest, ScreenshotThatCannotBeWrittenNamesTheFile) {
    Engine engine;
    engine.scenes().add(0, [](Scene&) {});
    HeadlessPlatform platform;
    PlatformOptions o;
    o.frames = 1;
    o.screenshotPath = "/no/such/dir/shot.png";
    std::string error;
    // init must succeed even so: the path is not tried until there is a picture to write.
    ASSERT_TRUE(platform.init(engine, o, error)) << error;
    engine.loadSceneNow(0);
    platform.run();
    EXPECT_NE(platform.runError().find("/no/such/dir/shot.png"), std::string::npos) << platform.runError();
}

}  // namespace

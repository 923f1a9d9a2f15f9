// The headless screenshot: a small scene drawn by SDL's software renderer on the offscreen
// driver and saved as PNG. The button and joystick are plain shapes drawn the way the
// interface draws (screen space, after the world).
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

using namespace engine;

namespace {

std::string tempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

Image solid(int w, int h, uint8_t v) {
    Image img(w, h);
    std::fill(img.pixels.begin(), img.pixels.end(), v);
    return img;
}

// A labelled button and an on-screen joystick (base and handle), in screen pixels.
class PlainWidgets final : public Component {
public:
    void onOverlay() override {
        Renderer& r = engine().get<Renderer>();
        r.fillRect({1000, 600}, {220, 80}, Color{0.2f, 0.45f, 0.9f, 1.0f});
        if (!label_) label_ = r.fonts().renderText("Start", FontCache::kSansBold, 40);
        r.drawTexture(*label_, {1110, 640}, {float(label_->width()), float(label_->height())},
                      DrawOptions{Color::white(), 0.0f, {0.5f, 0.5f}});
        r.fillCircle({160, 560}, 110, Color{1, 1, 1, 0.35f});
        r.fillCircle({200, 530}, 50, Color{1, 1, 1, 0.9f});
    }

private:
    TexturePtr label_;
};

class Title final : public Component {
public:
    void onOverlay() override {
        Renderer& r = engine().get<Renderer>();
        if (!text_) text_ = r.fonts().renderText("Mission 1", FontCache::kSans, 48);
        r.drawTexture(*text_, {40, 30}, {float(text_->width()), float(text_->height())},
                      DrawOptions{Color{1.0f, 0.9f, 0.2f, 1.0f}});
    }

private:
    TexturePtr text_;
};

void buildScene(Scene& s) {
    // A white square tinted pure red, 2 units wide, in the middle of a 1280 × 720 output
    // whose view is 10 units high (72 px a unit).
    GameObject& crate = s.createObject("crate");
    auto& sr = crate.addComponent<SpriteRenderer>(makeSprite(makeTexture(solid(64, 64, 255)), 32.0f));
    sr.setColor(Color::red());
    GameObject& ui = s.createObject("ui");
    ui.addComponent<PlainWidgets>();
    ui.addComponent<Title>();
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

    Image png;
    ASSERT_TRUE(loadImage(path, png, error)) << error;
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);
    std::set<uint32_t> colours;
    for (int y = 0; y < png.height; y += 4)
        for (int x = 0; x < png.width; x += 4) {
            const uint8_t* p = png.at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) blank";

    auto rgb = [&](int x, int y) {
        const uint8_t* p = png.at(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(640, 360), (std::array<int, 3>{255, 0, 0})) << "the sprite's tint";
    EXPECT_EQ(rgb(640 + 80, 360), rgb(5, 700)) << "beyond the sprite: the clear colour";
    EXPECT_EQ(rgb(1010, 610), (std::array<int, 3>{51, 115, 230})) << "the button";
    EXPECT_EQ(rgb(200, 530)[0], rgb(200, 530)[1]) << "the joystick handle is grey-white";
    EXPECT_GT(rgb(200, 530)[0], 200);
    // The title's yellow letters.
    int yellow = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 40; x < 300; ++x) {
            auto c = rgb(x, y);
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
    ASSERT_TRUE(platform.init(engine, o, error)) << error;
    engine.loadSceneNow(0);
    platform.run();
    EXPECT_NE(platform.runError().find("/no/such/dir/shot.png"), std::string::npos) << platform.runError();
}

}  // namespace

// A small scene drawn headless (software renderer, no window) and saved as PNG: the world's
// tinted sprite, then the interface (a button with its label, the joystick) and an overlay.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
namespace ui = engine::ui;

namespace {

constexpr int kW = 640, kH = 360;  // half the reference size: the canvas scale is 0.5

engine::Bitmap solid(int w, int h) {
    engine::Bitmap img(w, h);
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = 255;
    return img;
}

class Label final : public Component {
public:
    void onOverlay() override {
        ui::overlayLabel(engine(), {0, 0, kW, 14}, "16.7 ms (60 fps)", {14, Color::white(), ui::TextAnchor::UpperLeft});
    }
};

struct Rgb {
    int r, g, b;
};

TEST(InterfaceScreenshot, DrawsSpriteTextButtonAndJoystick) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("deadtown-ui-" + std::to_string(::getpid()) + ".png")).string();
    {
        Engine eng;
        Input input;
        input.install(eng);
        Renderer renderer(sdl);
        renderer.install(eng);
        renderer.setClearColor({0.1f, 0.1f, 0.1f, 1});
        ui::UiSystem uis;
        uis.install(eng);
        ui::Joystick* stick = nullptr;
        eng.scenes().add(0, [&](Scene& s) {
            // A white square tinted red, one world unit across at the middle of the view.
            GameObject& zombie = s.createObject("sprite");
            zombie.addComponent<SpriteRenderer>(makeSprite(makeTexture(solid(64, 64), "square"), 64.0f),
                                                Color{1, 0, 0, 1});
            s.createObject("fps").addComponent<Label>();

            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<ui::Canvas>();
            GameObject& btn = s.createObject("btnOK", &canvas);
            btn.addComponent<ui::RectTransform>().place({0, 0}, {40, 40}, {200, 80});
            btn.addComponent<ui::Image>().color = {0.2f, 0.4f, 1.0f, 1};
            btn.addComponent<ui::Button>();
            GameObject& text = s.createObject("label", &btn);
            text.addComponent<ui::RectTransform>().stretch();
            auto& t = text.addComponent<ui::Text>();
            t.text = "OK";
            t.fontSize = 48;
            t.alignment = ui::TextAnchor::MiddleCenter;

            GameObject& base = s.createObject("joystick", &canvas);
            base.addComponent<ui::RectTransform>().place({1, 1}, {-60, -60}, {240, 240});
            auto& baseImg = base.addComponent<ui::Image>();
            baseImg.shape = ui::Image::Shape::Disc;
            baseImg.color = {0.5f, 0.5f, 0.5f, 0.6f};
            stick = &base.addComponent<ui::Joystick>();
            GameObject& handle = s.createObject("handle", &base);
            auto& hrt = handle.addComponent<ui::RectTransform>();
            hrt.place({0.5f, 0.5f}, {0, 0}, {100, 100});
            auto& hImg = handle.addComponent<ui::Image>();
            hImg.shape = ui::Image::Shape::Disc;
            hImg.color = {0.1f, 1.0f, 0.2f, 1};
            stick->handle = &hrt;
        });
        eng.loadSceneNow(0);
        // Push the stick to the right so the handle shows off centre.
        const Vec2 centre{kW - 30 - 60, kH - 30 - 60};
        input.pointerButtonDown(centre);
        eng.frame(1.0 / 60);
        input.pointerMove(centre + Vec2{120, 0});
        eng.frame(1.0 / 60);
        ASSERT_FLOAT_EQ(stick->horizontal(), 1.0f);
        std::string error;
        ASSERT_TRUE(renderer.saveScreenshot(path, error)) << error;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);

    engine::Bitmap shot;
    std::string error;
    ASSERT_TRUE(loadImage(path, shot, error)) << error;
    ASSERT_EQ(shot.width, kW);
    ASSERT_EQ(shot.height, kH);
    auto at = [&](int x, int y) {
        const uint8_t* p = shot.at(x, y);
        return Rgb{p[0], p[1], p[2]};
    };
    std::set<uint32_t> colours;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2) {
            Rgb c = at(x, y);
            colours.insert(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    EXPECT_GT(colours.size(), 8u) << "the picture is close to blank";

    // The tint: the white sprite shows red at the middle of the view.
    Rgb mid = at(kW / 2, kH / 2);
    EXPECT_GT(mid.r, 200);
    EXPECT_LT(mid.g, 40);
    EXPECT_LT(mid.b, 40);
    // The button, at canvas (40, 40) to (240, 120), half scale; its corner is plain blue.
    Rgb btn = at(25, 25);
    EXPECT_LT(btn.r, 80);
    EXPECT_GT(btn.b, 200);
    // Its label: some near-white pixels in the middle of the button.
    int white = 0;
    for (int y = 30; y < 50; ++y)
        for (int x = 50; x < 90; ++x) {
            Rgb c = at(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
        }
    EXPECT_GT(white, 10) << "the label's text is missing";
    // The joystick: grey base at its centre's left, green handle pushed to the right.
    Rgb baseLeft = at(kW - 90 - 45, kH - 90);
    EXPECT_NEAR(baseLeft.r, baseLeft.b, 10);
    EXPECT_GT(baseLeft.r, 50);
    Rgb handle = at(kW - 90 + 60, kH - 90);
    EXPECT_GT(handle.g, 200);
    EXPECT_LT(handle.r, 80);
    // The overlay line at the top-left corner.
    int overlay = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 120; ++x)
            if (at(x, y).r > 200 && at(x, y).g > 200) ++overlay;
    EXPECT_GT(overlay, 10);
    // To look at it: DEADTOWN_KEEP_SCREENSHOTS=DIR keeps a copy there.
    if (const char* keep = std::getenv("DEADTOWN_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / "interface.png",
                                   std::filesystem::copy_options::overwrite_existing);
    if (!::testing::Test::HasFailure()) std::filesystem::remove(path);
    else std::printf("screenshot kept at %s\n", path.c_str());
}

}  // namespace

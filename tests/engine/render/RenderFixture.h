#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace rendertest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A renderer drawing into a surface in memory (no window, no video driver): 200 × 100
// pixels showing 20 × 10 world units, so one unit is 10 pixels and the world origin sits
// at pixel (100, 50).
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kW = 200, kH = 100;

    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<engine::Renderer>(sdl_);
        renderer_->install(engine_);
        renderer_->setClearColor(engine::Color::black());
        renderer_->setView({{0.0f, 0.0f}, 5.0f});
        engine_.scenes().add(0, [](engine::Scene&) {});
    }
    void TearDown() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    // Builds scene 0 with `build` and runs one frame, drawing it.
    void show(const std::function<void(engine::Scene&)>& build) {
        engine_.scenes().add(0, build);
        engine_.loadSceneNow(0);
        engine_.frame(1.0 / 60.0);
    }

    using Rgb = rendertest::Rgb;
    Rgb pixel(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    engine::Engine engine_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A solid picture of one colour.
inline engine::Bitmap solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    engine::Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    return img;
}

}  // namespace rendertest

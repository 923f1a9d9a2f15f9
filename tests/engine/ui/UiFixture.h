#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;
// engine::Bitmap is a picture in memory; this is the interface component.
using UiImage = engine::ui::Image;

// An engine with input and the interface, no renderer; the screen is 1280 × 720 unless a
// test says otherwise. Build the scene with build(), script the pointer, step frames.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        input.install(engine);
        ui.install(engine);
    }

    void build(const std::function<void(Scene&)>& fn) {
        engine.scenes().add(0, fn);
        engine.loadSceneNow(0);
        frame();
    }
    void frame() { engine.frame(1.0 / 60.0); }

    void press(Vec2 p) { input.pointerButtonDown(p); frame(); }
    void drag(Vec2 p) { input.pointerMove(p); frame(); }
    void release(Vec2 p) { input.pointerButtonUp(p); frame(); }
    void tap(Vec2 p) { press(p); release(p); }

    static GameObject& makeCanvas(Scene& s, const std::string& name = "Canvas") {
        GameObject& o = s.createObject(name);
        o.addComponent<Canvas>();
        return o;
    }
    // A fixed-size element with a plain image, anchored (and pivoted) at `anchor`.
    static GameObject& box(Scene& s, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject& o = s.createObject(name, &parent);
        o.addComponent<RectTransform>().place(anchor, pos, size);
        o.addComponent<UiImage>();
        return o;
    }

    Engine engine;
    Input input;
    UiSystem ui;
};

inline ::testing::AssertionResult rectNear(const Rect& a, const Rect& b, float eps = 0.01f) {
    if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.w - b.w) <= eps &&
        std::abs(a.h - b.h) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.w << " x " << a.h << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

}  // namespace uitest

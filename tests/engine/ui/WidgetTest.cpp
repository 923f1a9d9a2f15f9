// Buttons, sliders and the joystick driven through pointers, touches and keys.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include <SDL2/SDL.h>

#include "UiFixture.h"
#include "engine/render/FontCache.h"
#include "engine/ui/Overlay.h"

using namespace uitest;

namespace {

// --- buttons ---------------------------------------------------------------------------

class ButtonTest : public UiFixture {
protected:
    // A panel with a button in the middle of the screen, 200 × 100 (x 540..740, y 310..410).
    void SetUp() override {
        UiFixture::SetUp();
        build([&](Scene& s) {
            GameObject& c = makeCanvas(s);
            panel = &s.createObject("panel", &c);
            panel->addComponent<RectTransform>().stretch();
            GameObject& b = box(s, *panel, "ok", {0.5f, 0.5f}, {0, 0}, {200, 100});
            button = &b.addComponent<Button>();
            label = &box(s, b, "label", {0.5f, 0.5f}, {0, 0}, {100, 30});  // a child graphic: still the button
            button->onClick.add([this] { ++clicks; });
        });
    }
    GameObject* panel = nullptr;
    GameObject* label = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverIt) {
    int presses = 0;
    button->onPress.add([&] { ++presses; });
    press({640, 360});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 0);
    release({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    tap({600, 340});  // on the child graphic
    EXPECT_EQ(clicks, 2);
    press({640, 360});
    EXPECT_TRUE(button->isPressed());
    drag({900, 360});
    release({900, 360});  // let go outside: no click
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->isPressed());
    press({900, 360});
    drag({640, 360});
    release({640, 360});  // began outside: no click
    EXPECT_EQ(clicks, 2);
    // A finger tapping between two frames clicks too, once.
    input.touchDown(9, {640, 360});
    input.touchUp(9, {640, 360});
    frame();
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, NonInteractableCanvasGroupIgnoresClicksInItsSubtree) {
    auto& group = panel->addComponent<CanvasGroup>();
    group.interactable = false;
    tap({640, 360});
    button->click();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isInteractable());
    EXPECT_EQ(button->stateColor(), button->disabledColor);
    // The group still blocks the pointer: nothing underneath gets it.
    EXPECT_EQ(ui.raycast({640, 360}).target, button);
    group.interactable = true;
    tap({640, 360});
    EXPECT_EQ(clicks, 1);
    // A group turning non-interactable mid-press lets go: the release clicks nothing.
    press({640, 360});
    group.interactable = false;
    frame();
    group.interactable = true;
    release({640, 360});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HidingTheSubtreeReleasesThePointer) {
    press({640, 360});
    ASSERT_EQ(ui.captureOf(0), button);
    panel->setActive(false);
    EXPECT_EQ(ui.captureOf(0), nullptr);
    EXPECT_FALSE(button->isPressed());
    panel->setActive(true);
    release({640, 360});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, KeyboardAndGamepadActivateTheFocusedButton) {
    input.keyDown(SDLK_RETURN);  // nothing focused yet
    frame();
    input.keyUp(SDLK_RETURN);
    EXPECT_EQ(clicks, 0);
    input.keyDown(SDLK_TAB);
    input.keyUp(SDLK_TAB);
    frame();
    ASSERT_EQ(ui.focused(), button);
    EXPECT_TRUE(button->isHighlighted());
    input.keyDown(SDLK_RETURN);
    input.keyUp(SDLK_RETURN);
    frame();
    EXPECT_EQ(clicks, 1);
    input.gamepadButtonDown(SDL_CONTROLLER_BUTTON_A);
    frame();
    EXPECT_EQ(clicks, 2);
    frame();  // held: no repeat
    EXPECT_EQ(clicks, 2);
    input.gamepadButtonUp(SDL_CONTROLLER_BUTTON_A);
    panel->addComponent<CanvasGroup>().interactable = false;
    input.keyDown(SDLK_RETURN);
    input.keyUp(SDLK_RETURN);
    frame();
    EXPECT_EQ(clicks, 2);
    // A mouse press anywhere ends the focus: Return no longer reaches the button.
    panel->getComponent<CanvasGroup>()->interactable = true;
    tap({10, 10});
    EXPECT_EQ(ui.focused(), nullptr);
    input.keyDown(SDLK_RETURN);
    frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ListenersRunInOrderAndMayChangeTheScene) {
    std::vector<int> order;
    button->onClick.clear();
    button->onClick.add([&] { order.push_back(1); panel->setActive(false); });
    int second = button->onClick.add([&] { order.push_back(2); });
    tap({640, 360});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    button->onClick.remove(second);
    panel->setActive(true);
    tap({640, 360});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}


TEST_F(ButtonTest, WhatAPressOpensIsWhatTheSameFrameHoversAndTints) {
    // A cover with a button of its own over the first one, shown by the first one's press.
    GameObject& cover = engine.scene().createObject("cover", panel);
    cover.addComponent<RectTransform>().stretch();
    GameObject& topObject = box(engine.scene(), cover, "top", {0.5f, 0.5f}, {0, 0}, {300, 150});
    auto& top = topObject.addComponent<Button>();
    auto* topImage = topObject.getComponent<UiImage>();
    cover.setActive(false);
    frame();
    button->onPress.add([&] { cover.setActive(true); });
    press({640, 360});
    ASSERT_TRUE(cover.activeSelf());
    // The mouse is over the cover's button now, not over the one it pressed.
    EXPECT_TRUE(top.isHighlighted());
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(topImage->stateTint(), top.highlightedColor);
    // The release goes to the button that took the press, over the cover: no click.
    release({640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
}
// --- sliders ---------------------------------------------------------------------------

struct SliderTest : UiFixture {
    // 400 × 20 at the top-left corner (x 0..400), with a fill and a handle.
    void SetUp() override {
        UiFixture::SetUp();
        build([&](Scene& s) {
            GameObject& c = makeCanvas(s);
            GameObject& o = box(s, c, "slider", {0, 0}, {0, 0}, {400, 20});
            slider = &o.addComponent<Slider>();
            GameObject& fill = s.createObject("fill", &o);
            auto& fillRt = fill.addComponent<RectTransform>();
            fillRt.stretch();
            fill.addComponent<UiImage>();
            GameObject& handle = box(s, o, "handle", {0, 0.5f}, {0, 0}, {10, 30});
            slider->fillRect = &fillRt;
            slider->handleRect = handle.getComponent<RectTransform>();
            slider->onValueChanged.add([this](float v) { changes.push_back(v); });
        });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, FreeAndWholeNumberValues) {
    slider->setMaxValue(100);
    slider->setValue(37.8f);
    EXPECT_FLOAT_EQ(slider->value(), 37.8f);
    EXPECT_EQ(changes, (std::vector<float>{37.8f}));
    slider->setWholeNumbers(true);
    EXPECT_EQ(slider->value(), 38.0f);
    slider->setValue(12.2f);
    EXPECT_EQ(slider->value(), 12.0f);
    slider->setValue(11.9f);  // rounds to what it holds: no change, no event
    EXPECT_EQ(changes, (std::vector<float>{37.8f, 38.0f, 12.0f}));
    slider->setValue(250);
    EXPECT_EQ(slider->value(), 100.0f);
    slider->setValue(-5);
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(SliderTest, EventOncePerChangeWhoeverMakesIt) {
    slider->setMaxValue(10);
    slider->setValue(8);
    slider->setValue(8);
    EXPECT_EQ(changes.size(), 1u);
    slider->setMaxValue(5);  // the value follows the range: one change
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(changes, (std::vector<float>{8, 5}));
    slider->setMaxValue(20);  // still inside: no change
    slider->setValueWithoutNotify(2);
    EXPECT_EQ(slider->value(), 2.0f);
    EXPECT_EQ(changes.size(), 2u);
    slider->setMinValue(3);
    EXPECT_EQ(changes, (std::vector<float>{8, 5, 3}));
}

TEST_F(SliderTest, EveryValueHeldWithinItsRange) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
    for (int i = 0; i < 2000; ++i) {
        float a = any(rng), b = any(rng);
        if (i % 4 == 0) b = a + std::uniform_real_distribution<float>(0.0f, 0.9f)(rng);  // narrow, maybe no whole number
        slider->setMinValue(std::min(a, b));
        slider->setMaxValue(std::max(a, b));
        slider->setWholeNumbers(i % 2 == 0);
        slider->setValue(any(rng));
        ASSERT_GE(slider->value(), slider->minValue()) << "step " << i;
        ASSERT_LE(slider->value(), slider->maxValue()) << "step " << i;
        if (slider->wholeNumbers() && std::floor(slider->maxValue()) >= std::ceil(slider->minValue())) {
            ASSERT_EQ(slider->value(), std::round(slider->value())) << "step " << i;
        }
    }
    slider->setValue(std::nanf(""));
    EXPECT_EQ(slider->value(), slider->minValue());
}

TEST_F(SliderTest, DraggingSetsTheValueAndMovesFillAndHandle) {
    slider->setMaxValue(100);
    press({100, 10});
    EXPECT_FLOAT_EQ(slider->value(), 25.0f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
    drag({300, 200});  // off the slider: the drag goes on
    EXPECT_FLOAT_EQ(slider->value(), 75.0f);
    drag({900, 10});
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    release({900, 10});
    drag({0, 10});
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    EXPECT_EQ(changes, (std::vector<float>{25, 75, 100}));
}

// --- joystick --------------------------------------------------------------------------

struct JoystickTest : UiFixture {
    // Base 200 × 200 centred at (200, 520); handle a child at its middle.
    void SetUp() override {
        UiFixture::SetUp();
        build([&](Scene& s) {
            GameObject& c = makeCanvas(s);
            controls = &s.createObject("controls", &c);
            controls->setTag("GameController");
            controls->addComponent<RectTransform>().stretch();
            GameObject& base = box(s, *controls, "joystick", {0, 1}, {100, -100}, {200, 200});
            base.getComponent<RectTransform>()->pivot = {0, 1};
            stick = &base.addComponent<Joystick>();
            GameObject& h = box(s, base, "handle", {0.5f, 0.5f}, {0, 0}, {80, 80});
            stick->handle = h.getComponent<RectTransform>();
        });
    }
    Vec2 handlePos() const { return stick->handle->anchoredPosition; }
    GameObject* controls = nullptr;
    Joystick* stick = nullptr;
    const Vec2 center{200, 520};
};

TEST_F(JoystickTest, ReportsOffsetsUpPositiveAndClamped) {
    struct Case {
        Vec2 at;
        float h, v;
    };
    const Case cases[] = {
        {{200, 520}, 0, 0},    {{300, 520}, 1, 0},          {{250, 520}, 0.5f, 0},
        {{200, 470}, 0, 0.5f}, {{200, 620}, 0, -1},         {{600, 520}, 1, 0},  // past the rim: length 1
        {{300, 420}, 0.70710678f, 0.70710678f},
    };
    press(center);
    for (const Case& c : cases) {
        drag(c.at);
        EXPECT_NEAR(stick->horizontal(), c.h, 1e-5f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(stick->vertical(), c.v, 1e-5f) << c.at.x << "," << c.at.y;
        // The handle follows in canvas units, y down.
        EXPECT_NEAR(handlePos().x, c.h * 100, 1e-3f);
        EXPECT_NEAR(handlePos().y, -c.v * 100, 1e-3f);
    }
    release({300, 420});
    EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
    EXPECT_EQ(handlePos(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, DeadZoneAndSnapping) {
    stick->deadZone = 0.2f;
    stick->snapX = stick->snapY = true;
    press({215, 520});  // 0.15 of the throw: inside the dead zone
    EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
    drag({260, 530});   // mostly right: snaps to (1, 0)
    EXPECT_EQ(stick->direction(), (Vec2{1, 0}));
    drag({250, 470});   // up and right at 45 degrees: (1, 1)
    EXPECT_EQ(stick->direction(), (Vec2{1, 1}));
    drag({190, 440});   // mostly up
    EXPECT_EQ(stick->direction(), (Vec2{0, 1}));
}

TEST_F(JoystickTest, ResetAndHidingHandTheControlsBackCentred) {
    press(center);
    drag({300, 520});
    ASSERT_EQ(stick->horizontal(), 1.0f);
    stick->reset();
    EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
    EXPECT_EQ(handlePos(), (Vec2{0, 0}));
    drag({300, 420});  // the finger still down no longer steers
    EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
    release({300, 420});

    // A modal dialog hides the controls while a finger holds the stick.
    input.touchDown(1, {200, 520});
    frame();
    input.touchMove(1, {200, 420});
    frame();
    ASSERT_EQ(stick->vertical(), 1.0f);
    controls->setActive(false);
    EXPECT_EQ(ui.captureOf(1), nullptr);
    input.touchMove(1, {300, 520});
    frame();
    stick->reset();
    controls->setActive(true);
    frame();
    EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
    input.touchMove(1, {250, 520});
    frame();
    EXPECT_EQ(stick->direction(), (Vec2{0, 0}));  // the old finger is not taken up again
    input.touchUp(1, {250, 520});
    frame();
}

TEST_F(JoystickTest, TwoFingersSteerAndPressApart) {
    // One finger on the stick, another tapping a button: each keeps to its own widget.
    int clicks = 0;
    GameObject& fire = box(engine.scene(), *controls, "fire", {1, 1}, {-100, -100}, {150, 150});
    fire.addComponent<Button>().onClick.add([&] { ++clicks; });
    input.touchDown(1, center);
    frame();
    input.touchMove(1, {300, 520});
    input.touchDown(2, {1105, 545});
    frame();
    input.touchUp(2, {1105, 545});
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stick->horizontal(), 1.0f);
    EXPECT_TRUE(ui.pointerOverInterface(1));
}

TEST_F(JoystickTest, APointerThatVanishesWithoutAReleaseLetsGo) {
    // A replay that ends (or a frame line that drops a finger) while a finger holds the stick
    // and another holds a button: the stick must centre and the button must not stay held
    // or click.
    int clicks = 0;
    GameObject& fire = box(engine.scene(), *controls, "fire", {1, 1}, {-100, -100}, {150, 150});
    Button& button = fire.addComponent<Button>();
    button.onClick.add([&] { ++clicks; });
    const std::string path = ::testing::TempDir() + "deadtown-vanishing-pointer.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << kInputRecordingHeader << "\n"
        << "f m=0,0 p=1:200:520:hpt;2:1105:545:hpt h=1\n"
        << "f m=0,0 p=1:300:520:ht;2:1105:545:ht h=1\n";
    std::string error;
    ASSERT_TRUE(input.startReplay(path, error)) << error;
    frame();
    frame();
    ASSERT_EQ(stick->horizontal(), 1.0f);
    ASSERT_TRUE(button.isPressed());
    frame();  // the replay has run out: no pointer is down any more
    EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
    EXPECT_EQ(handlePos(), (Vec2{0, 0}));
    EXPECT_EQ(ui.captureOf(1), nullptr);
    EXPECT_EQ(ui.captureOf(2), nullptr);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks, 0);
    std::remove(path.c_str());
}

// --- text and overlay --------------------------------------------------------------------

TEST_F(UiFixture, MissingFontIsAClearError) {
    FontCache fonts;
    engine.provide<FontCache>(&fonts);
    engine.scenes().add(0, [](Scene& s) {
        GameObject& c = makeCanvas(s);
        GameObject& label = s.createObject("title", &c);
        label.addComponent<Text>().setFont("/no/such/font.ttf");
    });
    try {
        engine.loadSceneNow(0);
        FAIL() << "a missing font must not load";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'title'"), std::string::npos) << e.what();
    }
    engine.provide<FontCache>(nullptr);
}

class OverlayWriter final : public Component {
public:
    void onOverlay() override { overlayLabel(engine(), {0, 0, 1280, 14}, "16.7 ms (60 fps)", {14}); }
};

TEST_F(UiFixture, OverlayLabelsAreNotedWithoutARenderer) {
    build([](Scene& s) { s.createObject("fps").addComponent<OverlayWriter>(); });
    // No renderer, so nothing calls onOverlay; call it as the renderer would.
    engine.forEachActiveComponent([](Component& c) { c.onOverlay(); });
    ASSERT_EQ(ui.overlayLabels().size(), 1u);
    EXPECT_EQ(ui.overlayLabels()[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(ui.overlayLabels()[0].fontSize, 14);
    frame();
    EXPECT_TRUE(ui.overlayLabels().empty());
}

}  // namespace

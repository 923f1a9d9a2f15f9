#include "UiFixture.h"

#include <SDL2/SDL.h>

#include "engine/ui/FocusScope.h"

namespace uitest {
namespace {

// A menu screen with a 2 × 2 grid of buttons and a slider under it, and a dialog (hidden at
// first) with two buttons side by side. Added in an order that is not the screen's.
class FocusTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        build([this](Scene& s) {
            GameObject& canvas = makeCanvas(s);
            screen = &canvas.addComponent<FocusScope>();
            screen->onCancel.add([this] { ++screenCancels; });
            for (auto [name, x, y] : {std::tuple{"BottomRight", 200.0f, 100.0f}, {"TopLeft", -200.0f, -100.0f},
                                      {"BottomLeft", -200.0f, 100.0f}, {"TopRight", 200.0f, -100.0f}}) {
                GameObject& b = box(s, canvas, name, {0.5f, 0.5f}, {x, y}, {200, 80});
                buttons[name] = &b.addComponent<Button>();
            }
            GameObject& sliderBox = box(s, canvas, "Slider", {0.5f, 0.5f}, {0, 250}, {400, 30});
            slider = &sliderBox.addComponent<Slider>();
            slider->setMaxValue(100.0f);
            slider->setValue(50.0f);
            GameObject& d = box(s, canvas, "Dialog", {0.5f, 0.5f}, {0, 0}, {700, 400});
            dialogScope = &d.addComponent<FocusScope>();
            dialogScope->onCancel.add([this] { ++dialogCancels; });
            for (auto [name, x] : {std::pair{"No", 150.0f}, {"Yes", -150.0f}}) {
                GameObject& b = box(s, d, name, {0.5f, 0.5f}, {x, 100}, {200, 80});
                buttons[name] = &b.addComponent<Button>();
            }
            dialogScope->firstSelected = buttons["No"];
            dialog = &d;
            d.setActive(false);
        });
    }
    void key(KeyCode k) {
        input.keyDown(k);
        frame();
        input.keyUp(k);
        frame();
    }
    std::string focused() {
        for (auto& [name, b] : buttons)
            if (ui.focused() == b) return name;
        return ui.focused() == slider ? "Slider" : "none";
    }

    std::map<std::string, Button*> buttons;
    Slider* slider = nullptr;
    FocusScope* screen = nullptr;
    FocusScope* dialogScope = nullptr;
    GameObject* dialog = nullptr;
    int screenCancels = 0, dialogCancels = 0;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestWidgetThatWayAndTabWalksInScreenOrder) {
    EXPECT_EQ(focused(), "none");
    key(SDLK_DOWN);
    EXPECT_EQ(focused(), "TopLeft") << "the first press picks the first widget in screen order";
    const std::pair<KeyCode, const char*> moves[] = {
        {SDLK_RIGHT, "TopRight"}, {SDLK_RIGHT, "TopRight"},  // nothing further right: stays
        {SDLK_DOWN, "BottomRight"}, {SDLK_LEFT, "BottomLeft"}, {SDLK_DOWN, "Slider"}, {SDLK_UP, "BottomLeft"},
        {SDLK_UP, "TopLeft"},
    };
    for (auto [k, expected] : moves) {
        key(k);
        EXPECT_EQ(focused(), expected) << SDL_GetKeyName(k);
    }
    const char* order[] = {"TopRight", "BottomLeft", "BottomRight", "Slider", "TopLeft"};
    for (const char* expected : order) {
        key(SDLK_TAB);
        EXPECT_EQ(focused(), expected);
    }
}

TEST_F(FocusTest, LeftAndRightMoveAFocusedSliderAndAHeldDirectionRepeats) {
    ui.setFocus(slider);
    key(SDLK_RIGHT);
    EXPECT_FLOAT_EQ(slider->value(), 55.0f);
    key(SDLK_LEFT);
    key(SDLK_LEFT);
    EXPECT_FLOAT_EQ(slider->value(), 45.0f);
    // Held for a second: one step at once, then repeats after 0.4 s every 0.12 s.
    input.keyDown(SDLK_RIGHT);
    for (int i = 0; i < 60; ++i) frame();
    input.keyUp(SDLK_RIGHT);
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 45.0f + 5.0f * 6);
    EXPECT_EQ(focused(), "Slider");
}

TEST_F(FocusTest, TheGamepadsStickAndDpadMoveTheFocusAsTheArrowsDo) {
    ui.setFocus(buttons["TopLeft"]);
    input.gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
    frame();
    input.gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    frame();
    EXPECT_EQ(focused(), "TopRight");
    input.gamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    frame();
    input.gamepadButtonUp(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    frame();
    EXPECT_EQ(focused(), "BottomRight");
}

TEST_F(FocusTest, AnOpenDialogKeepsTheKeysAndGivesThemBackWhenItCloses) {
    key(SDLK_DOWN);
    key(SDLK_RIGHT);
    ASSERT_EQ(focused(), "TopRight");
    dialog->setActive(true);
    frame();
    EXPECT_EQ(focused(), "No") << "a player on the keys lands on the dialog's first widget";
    for (KeyCode k : {SDLK_UP, SDLK_DOWN, SDLK_TAB}) {
        key(k);
        EXPECT_TRUE(focused() == "No" || focused() == "Yes") << SDL_GetKeyName(k);
    }
    key(SDLK_ESCAPE);
    EXPECT_EQ(dialogCancels, 1);
    EXPECT_EQ(screenCancels, 0);
    dialog->setActive(false);
    frame();
    EXPECT_EQ(focused(), "TopRight");
    input.gamepadButtonDown(SDL_CONTROLLER_BUTTON_START);
    frame();
    EXPECT_EQ(screenCancels, 1);
}

TEST_F(FocusTest, APointerPressEndsKeyboardFocusAndADialogThenTakesNone) {
    key(SDLK_DOWN);
    tap({5, 5});
    EXPECT_EQ(focused(), "none");
    dialog->setActive(true);
    frame();
    EXPECT_EQ(focused(), "none");
}

// A player clicking away (to shoot, or a double click on the button that opens a dialog)
// must not answer a dialog that comes up under the pointer: its buttons take no press for
// its first moments, while the keys work at once and the screen's own first screen is free.
TEST_F(FocusTest, ADialogThatOpensOverAScreenTakesNoPressInItsFirstMoments) {
    int yes = 0, topLeft = 0;
    buttons["Yes"]->onClick.add([&] { ++yes; });
    buttons["TopLeft"]->onClick.add([&] { ++topLeft; });
    tap(ui.nodeOf(buttons["TopLeft"]->gameObject()).screen.center());
    EXPECT_EQ(topLeft, 1) << "the screen beneath is not held back";

    dialog->setActive(true);
    const Vec2 at = ui.nodeOf(buttons["Yes"]->gameObject()).screen.center();
    dialog->setActive(false);
    frame();
    // Frames of 1/60 s after the dialog appears: a tap on the frame it appears, at 0.25 s,
    // and at 0.4 s.
    struct Case {
        int framesOpen;
        int clicks;
    };
    for (Case c : {Case{0, 0}, Case{15, 0}, Case{24, 1}}) {
        SCOPED_TRACE(c.framesOpen);
        yes = 0;
        dialog->setActive(true);
        for (int i = 0; i < c.framesOpen; ++i) frame();
        tap(at);
        EXPECT_EQ(yes, c.clicks);
        dialog->setActive(false);
        for (int i = 0; i < 3; ++i) frame();
    }

    // The keys answer at once.
    yes = 0;
    dialog->setActive(true);
    ui.setFocus(buttons["Yes"]);
    key(SDLK_RETURN);
    EXPECT_EQ(yes, 1) << "Return is a choice made on purpose";
}

// Whether the mouse or Return opened the dialog (which may focus a button of its own as it
// opens), closing it gives the focus back to the button that opened it, so Return works at once.
TEST_F(FocusTest, AClosedDialogGivesTheFocusBackToTheButtonThatOpenedIt) {
    int opens = 0;
    buttons["TopRight"]->onClick.add([&] {
        ++opens;
        dialog->setActive(true);
        ui.setFocus(buttons["Yes"]);
    });
    const Vec2 topRight = ui.nodeOf(buttons["TopRight"]->gameObject()).screen.center();
    for (bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "mouse" : "keys");
        if (byMouse) {
            tap(topRight);
        } else {
            ui.setFocus(buttons["TopRight"]);
            key(SDLK_RETURN);
        }
        ASSERT_TRUE(dialog->activeSelf());
        for (int i = 0; i < 12; ++i) frame();
        dialog->setActive(false);
        frame();
        EXPECT_EQ(focused(), "TopRight");
        const int before = opens;
        key(SDLK_RETURN);
        EXPECT_EQ(opens, before + 1) << "Return presses it at once";
        dialog->setActive(false);
        for (int i = 0; i < 3; ++i) frame();
    }
}

TEST_F(FocusTest, TheMouseLightsWhatItIsOverWithoutTakingTheKeyboardsFocus) {
    key(SDLK_DOWN);
    ASSERT_EQ(focused(), "TopLeft");
    Button& over = *buttons["BottomRight"];
    input.pointerMove(ui.nodeOf(over.gameObject()).screen.center());
    frame();
    EXPECT_EQ(focused(), "TopLeft");
    Button& kept = *buttons["TopLeft"];
    EXPECT_TRUE(kept.isFocused());
    EXPECT_FALSE(kept.isHovered());
    EXPECT_TRUE(over.isHovered());
    EXPECT_FALSE(over.isFocused());
    over.highlightedColor = {1, 1, 1, 1};
    kept.focusedColor = {0.5f, 0.5f, 0.5f, 1};
    frame();
    EXPECT_EQ(over.stateColor(), over.highlightedColor);
    EXPECT_EQ(kept.stateColor(), kept.focusedColor);
}

TEST_F(FocusTest, AScopeThatDoesNotNavigateLeavesTheArrowsAlone) {
    screen->navigate = false;
    key(SDLK_DOWN);
    key(SDLK_RIGHT);
    EXPECT_EQ(focused(), "none");
    key(SDLK_ESCAPE);
    EXPECT_EQ(screenCancels, 1);
}

}  // namespace
}  // namespace uitest

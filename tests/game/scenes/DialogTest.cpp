/*
 * Checks a dialog built with the scene kit: its layout, how it catches input and how it opens.
 * Each test gets its own engine and a scene with a large button behind an open dialog, and the
 * buttons only count their clicks, so the dialog stays open until a test deactivates it. Input
 * goes in through the platform's input service, and frames are run by hand so that the UI can
 * react. Several tests close and reopen the dialog, since opening is when it picks its focus and
 * starts its pop-in.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/SceneKit.h"
#include "support/GameServices.h"

namespace {

using namespace engine;

// A canvas with one button behind a dialog that has an OK and a Cancel button.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(startGameServices(engine, services), "");
        // The scene function runs when the scene is loaded, so the pointers it fills are null
        // until loadSceneNow() below.
        engine.scenes().add(1, [this](Scene& s) {
            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<ui::Canvas>();
            // Wider and taller than the 760 by 400 dialog and centred like it, so it shows on
            // every side and can be tapped past the panel.
            auto& behind = kit::button(s, canvas, "Behind", "BEHIND", {0.5f, 0.5f}, {0, 0}, {1200, 700});
            behind.onClick.add([this] { ++behindClicks; });
            dialog = &kit::dialog(s, canvas, "Dialog", {760, 400});
            title = &kit::dialogTitle(s, *dialog, "Title", "TITLE");
            kit::dialogBody(s, *dialog, "Body", "Some words about the mission.");
            // The last number is the horizontal offset: OK sits to the right at 130 and Cancel to
            // the left at -130. The focus test relies on this when it presses the left key.
            ok = &kit::dialogButton(s, *dialog, "btnOK", "OK", 130);
            cancel = &kit::dialogButton(s, *dialog, "btnCancel", "CANCEL", -130, kit::Style::Secondary);
            ok->onClick.add([this] { ++okClicks; });
            cancel->onClick.add([this] { ++cancelClicks; });
            dialog->defaultButton = *ok;
            dialog->cancelButton = *cancel;
        });
        engine.loadSceneNow(1);
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    // Down and up get a frame each, so the UI sees the key held and then released.
    void press(KeyCode key) {
        input().keyDown(key);
        frame();
        input().keyUp(key);
        frame();
    }
    // A click needs the press and the release as separate events, hence a frame after each.
    void tap(Vec2 at) {
        input().pointerButtonDown(at);
        frame();
        input().pointerButtonUp(at);
        frame();
    }
    Input& input() { return *services.input(); }
    ui::UiSystem& ui() { return *services.ui(); }
    ui::Rect rectOf(GameObject& o) { return ui().nodeOf(o).screen; }

    Engine engine;
    PlatformServices services;
    DialogFrame* dialog = nullptr;
    ui::Text* title = nullptr;
    ui::Button* ok = nullptr;
    ui::Button* cancel = nullptr;
    int behindClicks = 0, okClicks = 0, cancelClicks = 0;
};

// Callers may reach the parts by index, so the order matters: title 0, body 1, OK 2, Cancel 3.
TEST_F(DialogTest, PartsAreTheRootsChildrenInTheOrderAdded) {
    GameObject& root = dialog->gameObject();
    ASSERT_EQ(root.childCount(), 4u);
    EXPECT_EQ(root.child(0)->getComponent<ui::Text>(), title);
    EXPECT_EQ(root.child(2)->getComponent<ui::Button>(), ok);
    // A button's label is its child 0.
    EXPECT_EQ(ok->gameObject().child(0)->getComponent<ui::Text>()->text, "OK");
}

TEST_F(DialogTest, ButtonsAreThumbSizedAndOnScreenFromPhoneToFullHd) {
    // The least button height grows with the screen: 540 / 8.5 is about 64 pixels, 720 gives about
    // 85 and 1080 about 127.
    for (Vec2 screen : {Vec2{960, 540}, Vec2{1280, 720}, Vec2{1920, 1080}}) {
        SCOPED_TRACE(screen.x);
        ui().setScreenSize(screen);
        frame(20);  // the pop-in is over
        for (ui::Button* b : {ok, cancel}) {
            ui::Rect r = rectOf(b->gameObject());
            // 8 mm, a fingertip, is about 1/8.5 of a 5.5-inch phone's height held sideways.
            EXPECT_GE(r.h, screen.y / 8.5f);
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.x + r.w, screen.x);
            EXPECT_LE(r.y + r.h, screen.y);
        }
        ui::Rect a = rectOf(ok->gameObject()), c = rectOf(cancel->gameObject());
        // Side by side: one button has to start at or beyond the other's right edge, whichever
        // comes first.
        EXPECT_TRUE(a.x >= c.x + c.w || c.x >= a.x + a.w) << "the buttons overlap";
    }
}

TEST_F(DialogTest, TheDialogTakesPressesMeantForWhatIsBehindIt) {
    tap({60, 60});  // outside the panel, on the button behind
    EXPECT_EQ(behindClicks, 0);
    tap(rectOf(ok->gameObject()).center());
    EXPECT_EQ(okClicks, 1);
    dialog->gameObject().setActive(false);
    frame();
    // The same point as the first tap. That it counts now shows the earlier tap was aimed at the
    // button and was stopped by the dialog.
    tap({60, 60});
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(DialogTest, OnADesktopSubmitPressesTheDefaultButtonAndCancelTheCancelButton) {
    // The first input makes the device kind; reopen so the dialog sees a desktop.
    press(SDLK_LSHIFT);
    dialog->gameObject().setActive(false);
    dialog->gameObject().setActive(true);
    frame();
    EXPECT_EQ(ui().focused(), ok);
    press(SDLK_RETURN);
    EXPECT_EQ(okClicks, 1);
    input().gamepadButtonDown(SDL_CONTROLLER_BUTTON_B);
    frame();
    input().gamepadButtonUp(SDL_CONTROLLER_BUTTON_B);
    frame();
    EXPECT_EQ(cancelClicks, 1);
    // Closed, it leaves the focus and the keys alone.
    dialog->gameObject().setActive(false);
    frame();
    EXPECT_EQ(ui().focused(), nullptr);
    // Both keys acted on the dialog while it was open; the counts staying at 1 show that a closed
    // one no longer listens.
    press(SDLK_ESCAPE);
    press(SDLK_RETURN);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 1);
}

// The focus is the ring, the mouse a lighter face: never two buttons that look chosen.
TEST_F(DialogTest, TheDefaultButtonOpensRingedAndTheMouseOverAnotherOnlyLightensIt) {
    // The ring is a child named after its button, such as "btnOKFocus". A button without such a
    // child counts as having no ring shown.
    auto ringShown = [](ui::Button& b) {
        for (size_t i = 0; i < b.gameObject().childCount(); ++i)
            if (b.gameObject().child(i)->name() == b.gameObject().name() + "Focus")
                return b.gameObject().child(i)->activeSelf();
        return false;
    };
    dialog->gameObject().setActive(false);
    frame();
    dialog->gameObject().setActive(true);
    frame(2);
    EXPECT_TRUE(ringShown(*ok));
    EXPECT_FALSE(ringShown(*cancel));
    input().pointerMove(rectOf(cancel->gameObject()).center());
    frame(2);
    EXPECT_EQ(ui().focused(), ok) << "the mouse does not take the focus";
    EXPECT_TRUE(ringShown(*ok));
    EXPECT_FALSE(ringShown(*cancel));
    // Cancel is under the mouse and OK is focused but not hovered, so OK's tint serves as the
    // resting one. This also shows that focus alone does not lighten the face.
    const Color face = cancel->targetGraphic->stateTint(), rest = ok->targetGraphic->stateTint();
    EXPECT_GT(face.r, rest.r) << "lighter under the mouse";
    // The mouse still rests on Cancel, but the focus moves there only now, by the key.
    press(SDLK_LEFT);
    EXPECT_EQ(ui().focused(), cancel) << "the keys move among the dialog's buttons";
    EXPECT_TRUE(ringShown(*cancel));
}

TEST_F(DialogTest, OnAPhoneNothingIsFocused) {
    input().forceHandheld(true);
    frame();
    dialog->gameObject().setActive(false);
    // Reopened after the switch to handheld, so the dialog chooses its focus as a phone would.
    dialog->gameObject().setActive(true);
    frame();
    EXPECT_EQ(ui().focused(), nullptr);
}

// A dialog may open while the game is paused. If the pop-in ran on scaled time, the scale would
// stay below 1 for good; here it has to reach 1 within 21 frames.
TEST_F(DialogTest, ItPopsInEvenAtTimeScaleZero) {
    engine.time().setTimeScale(0.0f);
    dialog->gameObject().setActive(false);
    dialog->gameObject().setActive(true);
    frame();
    EXPECT_LT(dialog->gameObject().localScale().x, 1.0f);
    frame(20);
    EXPECT_FLOAT_EQ(dialog->gameObject().localScale().x, 1.0f);
}

}  // namespace

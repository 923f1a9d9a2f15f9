// Aiming on a desktop: the pointer and the right stick turn the survivor; the mouse's
// crosshair, its clicks on the play field and on the HUD's buttons; the joystick that only a
// handheld shows.
#include <cmath>

#include "PlayerFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/PauseDialogScript.h"
#include "game/player/PointerAim.h"

namespace playertest {
namespace {

class Aim : public PlayerFixture {
protected:
    float facing() const { return std::fmod(playerObject->rotation() + 360.0f, 360.0f); }
    // The survivor stands at the origin, which the camera shows in the middle of the screen.
    static constexpr Vec2 kMiddle{640, 360};
};

TEST_F(Aim, TheSurvivorFacesThePointerInEachQuadrantAndStraightAlongBothAxes) {
    build();
    struct Case { Vec2 offset; float facing; };  // pixels from the survivor, y down
    const Case cases[] = {
        {{200, 0}, 0.0f},     {{0, -150}, 90.0f},   {{-200, 0}, 180.0f},  {{0, 150}, 270.0f},
        {{200, -100}, 26.565f}, {{-120, -160}, 126.87f}, {{-90, 90}, 225.0f}, {{300, 100}, 341.565f},
    };
    for (const Case& c : cases) {
        input().pointerMove(kMiddle + c.offset);
        frame(2);
        EXPECT_NEAR(facing(), c.facing, 0.01f) << "pointer at " << c.offset.x << ", " << c.offset.y;
    }
    // Walking does not turn the survivor away from the pointer while the mouse aims...
    input().keyDown(SDLK_LEFT);
    frame(3);
    EXPECT_NEAR(facing(), 341.565f, 2.0f);
    // ...and once the mouse has rested for two seconds the keys turn it again.
    seconds(PointerAim::kSeconds + 0.1);
    EXPECT_NEAR(facing(), 180.0f, 0.01f);
}

TEST_F(Aim, TheRightStickSetsTheFacingPastItsDeadZoneAndAtRestLeavesIt) {
    build();
    struct Case { Vec2 stick; float facing; };  // SDL's values: y grows downward
    const Case cases[] = {
        {{1, 0}, 0.0f}, {{0, -1}, 90.0f}, {{-0.5f, 0.5f}, 225.0f}, {{0.3f, -0.1f}, 18.435f},
        {{0.2f, 0.1f}, 18.435f},  // inside the dead zone: unchanged
        {{0, 0}, 18.435f},        // at rest, and the left stick too: unchanged
    };
    for (const Case& c : cases) {
        input().gamepadAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.stick.x);
        input().gamepadAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.stick.y);
        frame(2);
        EXPECT_NEAR(facing(), c.facing, 0.01f) << "right stick " << c.stick.x << ", " << c.stick.y;
    }
    // The right stick turns the survivor whichever way the left one walks it.
    input().gamepadAxis(SDL_CONTROLLER_AXIS_RIGHTX, -1.0f);
    input().gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY, 1.0f);
    frame(3);
    EXPECT_NEAR(facing(), 180.0f, 0.01f);
    EXPECT_LT(playerObject->position().y, -0.1f);
}

class AimHud : public PlayerFixture {
protected:
    AimHud() : PlayerFixture(kMissionHud) {}
    // A click: down one frame, up the next.
    void click(Vec2 at) {
        input().pointerButtonDown(at);
        frame();
        input().pointerButtonUp(at);
        frame();
    }
    Vec2 centreOf(const char* name) {
        return services.ui()->nodeOf(*engine.scene().find(name)).screen.center();
    }
    int magazine() { return playerObject->child(0)->getComponent<Gun>()->ammoPistol; }
};

TEST_F(AimHud, AClickOnThePlayFieldFiresAndAClickOnThePauseButtonPausesAndFiresNothing) {
    build();
    const int full = magazine();
    click({900, 300});
    EXPECT_EQ(magazine(), full - 1) << "a click on the play field is a shot";
    seconds(0.5);
    click(centreOf("btnPause"));
    seconds(0.5);
    EXPECT_EQ(magazine(), full - 1) << "the pause button took the click";
    EXPECT_EQ(engine.time().timeScale(), 0.0f) << "paused";
}

TEST_F(AimHud, OnADesktopTheCrosshairFollowsThePointerOverThePlayFieldInsteadOfTheCursor) {
    build();
    GameObject& mark = *engine.scene().find("Crosshair");
    input().pointerMove({900, 300});
    frame();
    ASSERT_TRUE(mark.activeSelf());
    EXPECT_LT(Vec2::distance(services.ui()->nodeOf(mark).screen.center(), {900, 300}), 1.0f);
    EXPECT_FALSE(input().cursorVisible()) << "the crosshair stands for the cursor over the play field";
    input().pointerMove(centreOf("btnPause"));
    frame();
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_TRUE(input().cursorVisible()) << "over a button the cursor is back";
}

TEST_F(AimHud, TheJoystickIsNotShownOnADesktopAndShowsFromTheFirstTouch) {
    build();
    GameObject& stick = *hud.controls->child(0);
    GameObject* mark = engine.scene().find("Crosshair");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(stick.activeSelf()) << "no joystick on a desktop";
    input().touchDown(1, {400, 400});
    frame(2);
    EXPECT_TRUE(stick.activeSelf()) << "a touch brings the handheld's controls";
    EXPECT_FALSE(mark->activeSelf()) << "nor a crosshair on a handheld";
}

}  // namespace
}  // namespace playertest

// How the survivor moves and turns.
#include <algorithm>
#include <cmath>
#include <set>

#include "PlayerFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/player/WalkAnimation.h"

namespace playertest {
namespace {

using Movement = PlayerFixture;

// The fixture sets KEY::speed to 5. The right key stays down for the second half, so both axes
// push at 5 and the path is 5 times the square root of 2, about 7.07 units in a second.
TEST_F(Movement, AtLevelOneAFullAxisMovesFiveUnitsASecondAndBothAxesAboutSevenAndAHalf) {
    build();
    input().keyDown(SDLK_RIGHT);
    seconds(1.0);
    EXPECT_NEAR(playerObject->position().x, 5.0f, 0.15f);
    EXPECT_NEAR(playerObject->position().y, 0.0f, 1e-3f);

    Vec2 from = playerObject->position();
    input().keyDown(SDLK_UP);
    seconds(1.0);
    float moved = Vec2::distance(from, playerObject->position());
    EXPECT_NEAR(moved / 5.0f, 1.414f, 0.05f) << "the two axes are used as they come, not normalised";
}

TEST_F(Movement, OnADesktopKeysFaceTheWayTheSurvivorWalksAlongEitherAxis) {
    build();
    struct Case { std::vector<SDL_Keycode> keys; float facing; };
    const Case cases[] = {
        {{SDLK_RIGHT}, 0.0f},   {{SDLK_RIGHT, SDLK_UP}, 45.0f}, {{SDLK_w}, 90.0f},      {{SDLK_LEFT}, 180.0f},
        {{SDLK_LEFT, SDLK_DOWN}, 225.0f}, {{SDLK_s}, 270.0f},   {{SDLK_d, SDLK_s}, 315.0f},
    };
    for (const Case& c : cases) {
        for (auto k : c.keys) input().keyDown(k);
        frame(3);
        // Both keys of a diagonal go up before the next frame. A frame that saw only one of them
        // would turn the survivor to that axis, for example from 45 to 90.
        for (auto k : c.keys) input().keyUp(k);
        frame();
        // Read after the release, so this also checks that the facing is kept when the keys are
        // let go. The fmod makes a full turn of 360 count as 0.
        EXPECT_NEAR(std::fmod(playerObject->rotation(), 360.0f), c.facing, 0.01f) << "after keys " << c.keys.size();
    }
}

TEST_F(Movement, OnAHandheldTheJoystickTurnsTheSurvivorOnlyWhenBothAxesMove) {
    input().forceHandheld(true);
    build();
    // The fixture makes the joystick the first child of the object tagged "GameController";
    // another child before it would break this lookup.
    GameObject& stick = *engine.scene().findWithTag("GameController")->child(0);
    stick.addComponent<ui::Image>();  // something to touch
    frame();
    const ui::Rect r = services.ui()->nodeOf(stick).screen;
    input().touchDown(1, r.center());
    frame();
    struct Case { Vec2 push; float facing; };  // the push in fractions of the half size, y up
    // Straight pushes keep the facing of the last diagonal.
    const Case cases[] = {{{0.8f, 0}, 0.0f}, {{0.6f, 0.6f}, 45.0f}, {{-0.8f, 0}, 45.0f},
                          {{-0.6f, -0.6f}, 225.0f}, {{0, -0.8f}, 225.0f}};
    // The finger stays down through all the cases, so each one starts from the facing the last one
    // left. The push to (-0.8, 0) must therefore keep 45 and not turn to 180.
    for (const Case& c : cases) {
        // Screen y grows downwards, so the upward push is negated. On a rect of 200 by 200, a push
        // of (0.6, 0.6) puts the finger 60 right of the centre and 60 above it.
        input().touchMove(1, r.center() + Vec2{c.push.x * r.w * 0.5f, -c.push.y * r.h * 0.5f});
        frame(3);
        EXPECT_NEAR(std::fmod(playerObject->rotation(), 360.0f), c.facing, 0.01f)
            << "push " << c.push.x << ", " << c.push.y;
    }
}

TEST_F(Movement, AngleBetweenTwoPointsGivesTheDirectionOfTheSecondFromTheFirst) {
    struct Case { Vec2 d; float angle; };
    for (Case c : {Case{{1, 0}, 0.0f}, Case{{1, 1}, 45.0f}, Case{{0, 1}, 90.0f}, Case{{-1, 0}, 180.0f},
                   Case{{-1, -1}, 225.0f}, Case{{0.3f, -0.3f}, 315.0f}}) {
        // A start point away from zero, so the result has to come from the difference of the
        // points. For (-1, -1) a bare atan2 would give -135 where 225 is expected.
        Vec3 a{0.4f, 0.7f, 0};
        float got = PlayerController::AngleBetweenTwoPoints(a, a + Vec3{c.d.x, c.d.y, 0});
        EXPECT_GE(got, 0.0f);
        // 360 itself is allowed, and the fmod below treats it as 0.
        EXPECT_LE(got, 360.0f);
        EXPECT_NEAR(std::fmod(got, 360.0f), c.angle, 1e-3f) << "direction " << c.d.x << ", " << c.d.y;
    }
}

TEST_F(Movement, FootstepsPlayWhileMovingAndStopWhenAWallBlocks) {
    build([this](Scene& s) {
        // The extra step runs after the player is added, so playerObject is already set here. The
        // wall's near face is at 2.0 - 0.25 = 1.75 and it reaches from y -3 to 3, which covers the
        // player's path at y 1.
        box(s, "Wall", {2.0f, 0.0f}, {0.5f, 6.0f});
        playerObject->setPosition({-1.0f, 1.0f});  // away from the world's origin
    });
    auto& steps = *player->footStepAudio;
    frame();  // the first physics step
    EXPECT_FALSE(steps.isPlaying()) << "standing still at the start makes no step";
    input().keyDown(SDLK_RIGHT);
    frame(6);
    EXPECT_TRUE(steps.isPlaying());
    // From x -1 to the wall is under 2.75 units, about 0.55 s at speed 5, so the player spends the
    // rest of this second pushing without moving.
    seconds(1.0);  // long since against the wall, still pushing
    EXPECT_LT(playerObject->position().x, 2.0f - 0.25f - 0.3f) << "the wall holds the player";
    EXPECT_FALSE(steps.isPlaying());
}

TEST_F(Movement, WithNoHealthThePlayerStaysPut) {
    build();
    // Set after build(), because starting the player fills its health to the maximum and would
    // undo it.
    KEY::hp = 0;
    input().keyDown(SDLK_RIGHT);
    input().keyDown(SDLK_UP);
    seconds(0.5);
    EXPECT_EQ(playerObject->position(), Vec2(0, 0));
    EXPECT_EQ(playerObject->rotation(), 0.0f);
}

TEST_F(Movement, StartingFillsHealthAndLoadsTheSelectedGun) {
    KEY::max_hp = 7;
    KEY::hp = 1;
    KEY::GUN = 2;
    KEY::totalAmmoRifle = 4;
    // Starting raises health from 1 to max_hp and gives the rifle its one cartridge without
    // charging the reserve, which stays at 4.
    build();
    EXPECT_EQ(KEY::hp, 7);
    EXPECT_EQ(ammo->text, "1/1 (4)");
    EXPECT_EQ(engine.prefs().getInt(KEY::GUN_MODE, -1), 2);
    EXPECT_EQ(player->animator->controller(), player->rifleGun);
}

TEST_F(Movement, TheSurvivorStepsWhileMovingStandsStillAndStillShowsItsShots) {
    build();
    auto* sr = playerObject->getComponent<SpriteRenderer>();
    auto* walk = playerObject->getComponent<WalkAnimation>();
    EXPECT_EQ(sr->sprite(), walk->standing[0]);
    input().keyDown(SDLK_RIGHT);
    std::set<const Sprite*> shown;
    for (int i = 0; i < 30; ++i) {
        frame();
        shown.insert(sr->sprite().get());
    }
    // The check below is strict: each sprite seen must be in walking[0], from the first frame
    // after the key press on.
    EXPECT_GE(shown.size(), 3u) << "several walk frames in half a second";
    for (auto* s : shown)
        EXPECT_TRUE(std::any_of(walk->walking[0].begin(), walk->walking[0].end(),
                                [s](const SpritePtr& f) { return f.get() == s; }));
    input().keyUp(SDLK_RIGHT);
    frame(6);
    EXPECT_EQ(sr->sprite(), walk->standing[0]);
    gun->FireBullet();
    frame();
    EXPECT_NE(sr->sprite(), walk->standing[0]) << "the shot frame wins over standing";
    // A third of a second, enough for the shot frame to end and standing to return.
    frame(20);
    EXPECT_EQ(sr->sprite(), walk->standing[0]);
}

}  // namespace
}  // namespace playertest

// Slow frames (a busy phone, a stalled browser tab) must not slow the survivor down in game
// time: every frame's game time is carried by physics steps.
#include "PlayerFixture.h"

namespace playertest {
namespace {

using SlowFrames = PlayerFixture;

TEST_F(SlowFrames, TheSurvivorCoversItsSpeedInGameTimeAtAnyFrameRate) {
    // Down to 3 frames a second game time keeps up with real time; below that a frame is
    // capped, and the survivor still covers its speed in the game time that passed.
    build();
    input().keyDown(SDLK_RIGHT);
    frame(30);  // up to speed at 60 frames a second
    struct Case { double fps; bool realTimeKept; };
    for (Case c : {Case{60, true}, Case{10, true}, Case{5, true}, Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " frames a second");
        const float x0 = playerObject->position().x;
        const double t0 = engine.time().time();
        for (int i = 0; i < static_cast<int>(c.fps * 2); ++i) engine.frame(1.0 / c.fps);
        const double gameTime = engine.time().time() - t0;
        if (c.realTimeKept) {
            EXPECT_NEAR(gameTime, 2.0, 1e-6);
        }
        EXPECT_NEAR((playerObject->position().x - x0) / gameTime, 5.0, 0.1);
    }
}

}  // namespace
}  // namespace playertest

// The key, the gate, the flashlight and the dark wall.
#include "MissionFixture.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "game/missions/Gate.h"

using namespace missiontest;

namespace {

// Touches come about through physics, by walking into an object or being set down on it. Names in
// the scene can differ from the map's classes: a gate is found as "Door", a flashlight as
// "FlashLightItem".
class QuestObjects : public MissionFixture {
protected:
    // A wall across the yard at column 8 whose only gap (rows 4 to 6) holds `blocker`.
    std::vector<json> walledOff(json blocker) {
        return {blocker, point("zombie", 12, 9, json::array({prop("activeRange", "float", 0.1)}))};
    }
    // Walks the survivor right (into whatever stands at column 8) for `s` seconds.
    void walkInto(double s = 1.0) {
        services.input()->keyDown(SDLK_RIGHT);
        seconds(s);
        // Releasing the key leaves the survivor standing against whatever stopped it; the extra
        // frame lets the release take effect.
        services.input()->keyUp(SDLK_RIGHT);
        frame();
    }
    void stepBack() {
        // Two and a half tiles left of column 8. The jump ends the contact and the frames let
        // physics notice, so the next walk is a new touch.
        moveTo(5.5, 5.5);
        frame(3);
    }
};

TEST_F(QuestObjects, TheGateIsLockedUntilTheKeyIsTakenThenOpensAtTheFirstTouch) {
    // The gate covers rows 4 to 6 and the survivor starts in row 5, so walking right meets its
    // middle.
    build({rect("gate", 8, 4, 1, 3), point("key", 2, 9), point("player_start", 5, 5)});
    Gate* gate = engine.scene().find("Door")->getComponent<Gate>();
    seconds(0.1);
    walkInto();
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialogText(), "The door is locked, you need to find the key to open the door.");
    pressOK();
    stepBack();
    walkInto();
    EXPECT_TRUE(dialogOpen()) << "every new touch says it again";
    pressOK();
    EXPECT_FALSE(gate->opened());

    moveTo(2.5, 9.5);
    frame(3);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialogText(), "The key has been found. Now, you can open the door.");
    EXPECT_FALSE(engine.scene().find("key"));
    pressOK();
    stepBack();
    walkInto();
    EXPECT_TRUE(gate->opened());
    EXPECT_FALSE(dialogOpen()) << "opening shows nothing";
    // The door slides aside: the survivor gets through.
    walkInto(2.0);
    // The gate's right edge lies at 8 + 1 = 9, so being beyond that means having passed through.
    EXPECT_GT(player().position().x, 9.0f);
}

TEST_F(QuestObjects, TheFlashlightRemovesTheDarkWallAtOnceAndIsGoneASecondLater) {
    build({rect("wall_search_light", 8, 4, 1, 3), point("flashlight", 3, 9), point("player_start", 5, 5)});
    seconds(0.1);
    walkInto();
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialogText(), "This way was closed. You need to find the flashlight to continue the mission.");
    pressOK();
    // No stepBack() before this walk: the contact from before goes on, and one that goes on must
    // not repeat the message.
    walkInto();
    EXPECT_FALSE(dialogOpen()) << "pressing on keeps it quiet";
    stepBack();
    walkInto();
    EXPECT_TRUE(dialogOpen()) << "a new touch shows it again";
    pressOK();

    moveTo(3.5, 9.5);
    frame(2);
    EXPECT_FALSE(engine.scene().find("wall_search_light")) << "gone at once";
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(dialogText(), "Found flashlight and the way was opened. Now, you can continue your mission.");
    EXPECT_TRUE(player().child(1)->activeSelf()) << "the survivor's light is on";
    ASSERT_TRUE(engine.scene().find("FlashLightItem"));
    pressOK();
    EXPECT_FALSE(engine.scene().find("FlashLightItem")) << "gone a second later";
    // Leaves the spot and comes back, so that an item still lying there would be touched afresh.
    moveTo(5.5, 9.5);
    frame(2);
    moveTo(3.5, 9.5);
    frame(3);
    EXPECT_FALSE(dialogOpen()) << "cannot be taken twice";
}

TEST_F(QuestObjects, AZombieTouchingTheQuestObjectsChangesNothing) {
    // The survivor starts at (13, 9), clear of all four objects, so whatever changes could only be
    // the zombie's doing.
    build({rect("gate", 8, 2, 1, 3), point("key", 3, 9), rect("wall_search_light", 8, 6, 1, 3), point("flashlight", 5, 9),
           point("player_start", 13, 9), point("zombie", 6, 3, json::array({prop("activeRange", "float", 0.1)}))});
    GameObject* zombie = engine.scene().findWithTag("enemy");
    ASSERT_TRUE(zombie);
    auto* body = zombie->getComponent<Rigidbody>();
    // The first two stops lie on the key and the flashlight. The others are a tile and a half left
    // of the gate and of the dark wall, in a row each of them covers.
    const Vec2 stops[] = {{3.5f, -9.5f}, {5.5f, -9.5f}, {6.5f, -3.5f}, {6.5f, -7.5f}};
    for (Vec2 at : stops) {
        body->setPosition(at);
        for (int i = 0; i < 40; ++i) {
            // Set again before each frame so that a contact cannot end the push. At 4 units a
            // second, 40 frames would cover about 2.7 tiles, enough to reach column 8 from 6.5.
            body->setVelocity({4, 0});
            frame();
        }
    }
    EXPECT_TRUE(engine.scene().find("key"));
    EXPECT_TRUE(engine.scene().find("FlashLightItem"));
    EXPECT_TRUE(engine.scene().find("wall_search_light"));
    EXPECT_FALSE(engine.scene().find("Door")->getComponent<Gate>()->opened());
    EXPECT_FALSE(player().child(1)->activeSelf());
    // Only the finish zone's opening message could have shown; there is none here.
    EXPECT_FALSE(dialogOpen());
}

}  // namespace

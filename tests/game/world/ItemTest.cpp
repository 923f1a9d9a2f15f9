/*
 * Follows pickups from the moment they appear to their removal, taken or not. Two timers can end a
 * pickup: the blink-out, which runs from 10 s to 11 s of its age, and a removal 2 s after eat().
 * Whichever comes first wins, so the tests step to just before and just after each limit and watch
 * the object through an ObjectRef.
 */
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerFixture.h"
#include "game/world/ItemScript.h"
#include "game/world/WorldTemplates.h"

namespace worldtest {
namespace {

using namespace engine;
using ItemTest = playertest::PlayerFixture;

TEST_F(ItemTest, AnUntakenPickupBlinksRedFromTenSecondsAndIsGoneAtEleven) {
    GameObject* item = nullptr;
    build([&](Scene& s) { item = &s.instantiate(*templates::pickup("money"), {20, 0}); });
    ObjectRef ref(item);
    auto* sr = item->getComponent<SpriteRenderer>();
    seconds(9.95);
    EXPECT_EQ(sr->color(), Color::white());
    // The colour changes every 0.1 s: red at 10.05 s, white at 10.15 s, and white again at 10.95 s
    // in the last step before the end.
    seconds(0.1);  // 10.05 s: first red
    EXPECT_EQ(sr->color(), Color::red());
    seconds(0.1);
    EXPECT_EQ(sr->color(), Color::white());
    seconds(0.8);  // 10.95 s: the last white
    ASSERT_TRUE(ref);
    seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(ItemTest, APickupTakenAtNineNineVanishesAtOnceAndTheBlinkOutStillEndsIt) {
    GameObject* item = nullptr;
    build([&](Scene& s) { item = &s.instantiate(*templates::pickup("snow"), {20, 0}); });
    ObjectRef ref(item);
    seconds(9.9);
    auto* it = item->getComponent<ItemScript>();
    // Taken at 9.9 s, it would be removed at 11.9 s by its own timer, but the blink-out is still
    // running and ends it at 11 s.
    EXPECT_TRUE(it->eat());
    EXPECT_FALSE(it->eat());  // the second collider in the same step gets nothing
    EXPECT_FALSE(item->getComponent<SpriteRenderer>()->hasSprite());
    EXPECT_FALSE(item->getComponent<Collider>()->attached());
    EXPECT_TRUE(it->sound->isPlaying());
    seconds(1.05);  // 10.95 s
    ASSERT_TRUE(ref);
    seconds(0.1);  // the blink-out ends first, well before the 2 s after taking
    EXPECT_FALSE(ref);
}

TEST_F(ItemTest, APickupTakenEarlyIsRemovedTwoSecondsLater) {
    GameObject* item = nullptr;
    build([&](Scene& s) { item = &s.instantiate(*templates::pickup("restore_hp"), {20, 0}); });
    ObjectRef ref(item);
    seconds(1.0);
    item->getComponent<ItemScript>()->eat();
    // This reaches 2.95 s of age, just short of the removal due at 1 + 2 = 3 s; the next step
    // passes it at 3.05 s.
    seconds(1.95);
    EXPECT_TRUE(ref);
    seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(ItemTest, APickupTakenWhileBlinkingShowsNothingForTheRest) {
    GameObject* item = nullptr;
    build([&](Scene& s) { item = &s.instantiate(*templates::pickup("bomb_item"), {20, 0}); });
    ObjectRef ref(item);
    seconds(10.3);
    item->getComponent<ItemScript>()->eat();
    auto* sr = item->getComponent<SpriteRenderer>();
    // Thirty frames cover 10.3 s to about 10.8 s, while the blink is still going, so a colour
    // change that brought the sprite back would be caught.
    for (int i = 0; i < 30; ++i) {
        frame();
        // The sprite renderer goes with its object, so sr must not be read once ref is false.
        if (!ref) break;
        EXPECT_FALSE(sr->hasSprite());
    }
    seconds(1.0);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace worldtest

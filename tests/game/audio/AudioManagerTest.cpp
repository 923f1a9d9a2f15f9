/*
 * Plays AudioManager's effects through one AudioSource and checks the source's clip, playing state
 * and sample position after each call. Every test starts from a scene with a single object holding
 * the source, the manager and eight clips, so all effects compete for the same source. Most
 * effects must start within the call itself, while the unbox sound waits out a short delay in
 * scaled game time, which the tests measure by stepping frames.
 */
#include <functional>

#include "game/audio/AudioManager.h"
#include "game/content/ContentTable.h"
#include "game/player/PlayerFixture.h"

namespace audiotest {
namespace {

using namespace engine;

class AudioManagerTest : public playertest::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        build([this](Scene& s) {
            GameObject& o = s.createObject("Sounds");
            source = &o.addComponent<AudioSource>();
            manager = &o.addComponent<AudioManager>();
            // The order is part of the test: clips are checked by index, from 0 for the unbox to 7
            // for the coin.
            for (const char* clip : {"unbox", "reload_pistol", "bullet_wall", "gun_empty", "pickup_restore_hp", "hurt",
                                     "explosion", "pickup_money"})
                manager->audioClips.push_back(content::Library::shared().sound(clip));
        });
    }
    AudioSource* source = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EachEffectPlaysItsOwnClipAtOnceCuttingOffTheLast) {
    const std::function<void(AudioManager&)> ops[] = {
        [](AudioManager& m) { m.playHandGunReload(); }, [](AudioManager& m) { m.playBulletAndWall(); },
        [](AudioManager& m) { m.playGunEmpty(); },      [](AudioManager& m) { m.playHpRestore(); },
        [](AudioManager& m) { m.playHurt(); },          [](AudioManager& m) { m.playExplosion(); },
        [](AudioManager& m) { m.playCoin(); }};
    for (size_t i = 0; i < 7; ++i) {
        ops[i](*manager);
        // The unbox at index 0 is left out because it does not start at once, so ops[0], the
        // pistol reload, must load clip 1 and ops[6], the coin, clip 7.
        EXPECT_EQ(source->clip(), manager->audioClips[i + 1]);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->positionSamples(), 0);
        // Two frames move the position off zero, so the zero expected after the next effect proves
        // a fresh start.
        frame(2);
    }
}

TEST_F(AudioManagerTest, ACoinRightAfterAnUnboxStartsAtOnceAndAgainWhenTheDelayEnds) {
    const double unboxAt = engine.time().time();
    manager->playUnbox();
    EXPECT_EQ(source->clip(), manager->audioClips[0]);
    EXPECT_FALSE(source->isPlaying());
    frame();
    manager->playCoin();
    EXPECT_TRUE(source->isPlaying());
    // Watch the coin's position: it stops growing once, on the frame the unbox delay ends.
    int64_t last = source->positionSamples();
    std::vector<double> restarts;
    for (int i = 0; i < 12; ++i) {
        frame();
        // A position that failed to grow means the source was started again; the time is kept
        // relative to the playUnbox call.
        if (source->positionSamples() <= last) restarts.push_back(engine.time().time() - unboxAt);
        last = source->positionSamples();
        EXPECT_EQ(source->clip(), manager->audioClips[7]);  // the unbox is never heard
    }
    ASSERT_EQ(restarts.size(), 1u);
    // The delay is 0.05 s, three frames at 60 a second, and may be off by one frame. The twelve
    // frames watched cover 0.2 s, enough to catch a second restart.
    EXPECT_NEAR(restarts[0], 0.05, 1.0 / 60);
}

TEST_F(AudioManagerTest, TheDelayedUnboxWaitsWhileTimeIsStopped) {
    engine.time().setTimeScale(0);
    manager->playUnbox();
    // Ten times the delay: one counted in unscaled time would have run out here.
    seconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    engine.time().setTimeScale(1);
    seconds(0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), manager->audioClips[0]);
}

}  // namespace
}  // namespace audiotest

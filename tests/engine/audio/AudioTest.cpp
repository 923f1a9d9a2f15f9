// Sound sources, the global sound pause and the mix, heard without a device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Wav.h"
#include "engine/core/Engine.h"
#include "support/TempPath.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

// A clip whose every sample is `level` (a fraction of full scale), `seconds` long.
AudioClipPtr constantClip(float level, double seconds, int rate = kRate) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    c->samples.assign(static_cast<size_t>(seconds * rate), static_cast<int16_t>(std::lrint(level * 32767)));
    return c;
}

// A clip counting up from 1, so a sample tells where in the clip it came from.
AudioClipPtr rampClip(int samples) {
    auto c = std::make_shared<AudioClip>();
    for (int i = 0; i < samples; ++i) c->samples.push_back(static_cast<int16_t>(1 + i));
    return c;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio.install(engine);
        engine.scenes().add(0, [](Scene&) {});
        engine.loadSceneNow(0);
    }
    AudioSource& source(AudioClipPtr clip, float volume = 1.0f) {
        return engine.scene().createObject("src").addComponent<AudioSource>(std::move(clip), volume);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    Engine engine;
    Audio audio;
};

TEST_F(AudioTest, GlobalPauseHoldsOnlySourcesWithoutTheIgnoreFlag) {
    auto clip = constantClip(0.1f, 2.0);
    AudioSource& music = source(clip);
    music.ignoreListenerPause = true;
    AudioSource& effect = source(clip);
    music.play();
    effect.play();
    frames(6);
    const int64_t before = effect.positionSamples();
    EXPECT_EQ(before, 6 * 735);

    audio.setPaused(true);
    frames(30);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_TRUE(effect.isHeld());
    EXPECT_EQ(effect.positionSamples(), before);
    EXPECT_FALSE(music.isHeld());
    EXPECT_EQ(music.positionSamples(), 36 * 735);

    // Only the music is heard while paused.
    auto paused = audio.render(100);
    EXPECT_NEAR(paused[50], 0.1f, 1e-3f);

    audio.setPaused(false);
    frames(1);
    EXPECT_EQ(effect.positionSamples(), before + 735);
}

TEST_F(AudioTest, PlayUnderThePauseStartsHeldAndSoundsWhenItLifts) {
    AudioSource& s = source(constantClip(0.2f, 1.0));
    audio.setPaused(true);
    s.play();
    frames(10);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.positionSamples(), 0);
    EXPECT_FLOAT_EQ(audio.render(10)[5], 0.0f);
    audio.setPaused(false);
    EXPECT_NEAR(audio.render(10)[5], 0.2f, 1e-3f);
}

TEST_F(AudioTest, PlayRestartsTheClipFromItsStart) {
    AudioSource& s = source(rampClip(20000));
    s.play();
    frames(5);
    ASSERT_GT(s.positionSamples(), 0);
    s.play();
    EXPECT_EQ(s.positionSamples(), 0);
    auto out = audio.render(3);
    EXPECT_NEAR(out[0] * 32768, 1.0f, 1e-3f);
    EXPECT_NEAR(out[2] * 32768, 3.0f, 1e-3f);
}

TEST_F(AudioTest, IsPlayingTurnsFalseWhenTheClipEndsInRealTimeEvenAtTimeScaleZero) {
    engine.time().setTimeScale(0.0f);
    AudioSource& once = source(constantClip(0.1f, 0.25));  // 11025 samples: 15 frames of 735
    AudioSource& looped = source(constantClip(0.1f, 0.25));
    looped.loop = true;
    once.play();
    looped.play();
    frames(14);
    EXPECT_TRUE(once.isPlaying());
    frames(1);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.positionSamples(), 0);
    EXPECT_TRUE(looped.isPlaying());
    frames(20);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(looped.positionSamples(), (35 * 735) % 11025);
}

// Counting samples (no device) and mixing them must end a clip on the same sample, also for
// clips whose rate differs from the mix.
TEST(AudioAdvance, CountingAndMixingMoveSourcesAlike) {
    struct World {
        Engine engine;
        Audio audio;
        AudioSource* s = nullptr;
        World(int rate, bool loop) {
            audio.install(engine);
            engine.scenes().add(0, [](Scene&) {});
            engine.loadSceneNow(0);
            s = &engine.scene().createObject("s").addComponent<AudioSource>(constantClip(0.1f, 0.3, rate));
            s->loop = loop;
            s->play();
        }
    };
    for (int rate : {44100, 22050, 48000, 11025}) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(testing::Message() << rate << (loop ? " looped" : ""));
            World counted(rate, loop), mixed(rate, loop);
            for (int i = 0; i < 25; ++i) {
                counted.engine.frame(1.0 / 60);
                (void)mixed.audio.render(735);
                ASSERT_EQ(counted.s->positionSamples(), mixed.s->positionSamples()) << "frame " << i;
                ASSERT_EQ(counted.s->isPlaying(), mixed.s->isPlaying()) << "frame " << i;
            }
            EXPECT_EQ(counted.s->isPlaying(), loop);
        }
    }
}

TEST_F(AudioTest, VolumeScalesTheMixedOutput) {
    auto clip = constantClip(0.4f, 1.0);
    AudioSource& s = source(clip, 1.0f);
    s.play();
    const float full = audio.render(10)[5];
    s.setVolume(0.5f);
    EXPECT_NEAR(audio.render(10)[5], full * 0.5f, 1e-4f);
    s.setVolume(0.0f);
    EXPECT_FLOAT_EQ(audio.render(10)[5], 0.0f);
    s.setVolume(7.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
}

TEST_F(AudioTest, MixingManySourcesNeverGoesPastFullScale) {
    auto loud = std::make_shared<AudioClip>();
    for (int i = 0; i < kRate; ++i) loud->samples.push_back(static_cast<int16_t>((i / 50) % 2 ? 32767 : -32768));
    for (int i = 0; i < 64; ++i) source(loud).play();
    auto out = audio.render(kRate / 2);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.95f);

    // The limiter leaves quiet sums alone and keeps louder ones in order.
    EXPECT_FLOAT_EQ(Audio::limit(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Audio::limit(-0.7f), -0.7f);
    float prev = 0;
    for (float x = 0.0f; x < 50.0f; x += 0.01f) {
        const float y = Audio::limit(x);
        ASSERT_LE(y, 1.0f);
        ASSERT_GE(y, prev);
        EXPECT_FLOAT_EQ(Audio::limit(-x), -y);
        prev = y;
    }
}

TEST_F(AudioTest, StopClipChangeAndSwitchingOffSilenceASource) {
    auto a = constantClip(0.1f, 1.0);
    auto b = constantClip(0.2f, 1.0);
    AudioSource& s = source(a);
    s.play();
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.setClip(a);  // the same clip changes nothing
    EXPECT_TRUE(s.isPlaying());
    s.setClip(b);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().setActive(true);
    s.setClip(nullptr);
    s.play();  // nothing to play
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, DestroyedSourcesLeaveTheMixAndTheServiceCanGoFirst) {
    AudioSource& s = source(constantClip(0.1f, 1.0));
    s.play();
    EXPECT_EQ(audio.sourceCount(), 1u);
    engine.scene().destroy(s.gameObject());
    frames(1);
    EXPECT_EQ(audio.sourceCount(), 0u);

    auto other = std::make_unique<Audio>();
    other->install(engine);
    AudioSource& t = source(constantClip(0.1f, 1.0));
    t.play();
    EXPECT_EQ(other->sourceCount(), 1u);
    other.reset();  // the service goes before its source
    EXPECT_EQ(engine.find<Audio>(), nullptr);
    frames(2);
    EXPECT_TRUE(t.isPlaying());  // no service: the flags stay, nothing advances
}

TEST_F(AudioTest, PlayOnLoadSoundsAsTheObjectIsCopiedIn) {
    auto clip = constantClip(0.1f, 1.0);
    Template tpl{"boom", [clip](GameObject& o) { o.addComponent<AudioSource>(clip).playOnLoad = true; }};
    GameObject& o = engine.scene().instantiate(tpl, {0, 0});
    EXPECT_TRUE(o.getComponent<AudioSource>()->isPlaying());
}

TEST(AudioDevice, ADeviceHearsTheSameStateAsHeadless) {
    // SDL's silent driver: the queue handling is what is tested, not the machine's speakers.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    Engine engine;
    Audio audio(AudioOptions{.openDevice = true});
    if (!audio.hasDevice()) GTEST_SKIP() << audio.deviceError();
    audio.install(engine);
    engine.scenes().add(0, [](Scene&) {});
    engine.loadSceneNow(0);
    auto& s = engine.scene().createObject("s").addComponent<AudioSource>(constantClip(0.3f, 0.25));
    s.play();
    for (int i = 0; i < 14; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(s.isPlaying());
    engine.frame(1.0 / 60);
    EXPECT_FALSE(s.isPlaying());
    engine.frame(3.0);  // a stall: the queue must not grow without bound
    EXPECT_LE(audio.queuedFrames(), 44100 / 4);
}

// A clip made later (a song made on a helper thread): played at once, it runs by its length
// whether or not its samples are there, is silent until they are, and then heard from
// where it has got to.
TEST_F(AudioTest, AClipMadeLaterRunsByItsLengthAndIsHeardOnceReady) {
    std::promise<std::vector<int16_t>> making;
    auto later = std::make_shared<AudioClip>();
    later->laterFrames = kRate / 2;
    later->later = making.get_future().share();
    AudioSource& s = source(later);
    AudioSource& ready = source(constantClip(0.25f, 0.5));
    EXPECT_DOUBLE_EQ(later->duration(), 0.5);
    s.play();
    ready.play();
    std::vector<float> before = audio.render(4410);
    EXPECT_FLOAT_EQ(before[100], audio.limit(0.25f));  // only the ready one is heard
    EXPECT_EQ(s.positionSamples(), 4410);
    making.set_value(std::vector<int16_t>(kRate / 2, static_cast<int16_t>(std::lrint(0.25f * 32767))));
    EXPECT_FLOAT_EQ(audio.render(10)[5], audio.limit(0.5f));
    for (int i = 0; i < 40 && ready.isPlaying(); ++i) (void)audio.render(735);
    EXPECT_FALSE(ready.isPlaying());
    EXPECT_FALSE(s.isPlaying());  // both end on the same frame

    // Made when first heard: the first mix makes it.
    auto onDemand = std::make_shared<AudioClip>();
    onDemand->laterFrames = 100;
    onDemand->later = std::async(std::launch::deferred, [] { return std::vector<int16_t>(100, 16000); }).share();
    AudioSource& d = source(onDemand);
    d.play();
    EXPECT_GT(audio.render(10)[5], 0.4f);
}

// The device opened on a helper thread: the game runs meanwhile, takes the device over when
// it is open, and is left silent (not stuck) when it cannot be.
TEST(AudioDevice, OpenedOnAHelperThreadItTakesTheMixOnceOpenOrLeavesTheGameSilent) {
    struct Case {
        const char* driver;
        bool opens;
    };
    for (const Case& c : {Case{"dummy", true}, Case{"no_such_sound_system", false}}) {
        SCOPED_TRACE(c.driver);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, c.driver, SDL_HINT_OVERRIDE);
        Engine engine;
        Audio audio(AudioOptions{.openDevice = true, .openInBackground = true});
        audio.install(engine);
        engine.scenes().add(0, [](Scene&) {});
        engine.loadSceneNow(0);
        auto& s = engine.scene().createObject("s").addComponent<AudioSource>(constantClip(0.3f, 0.25));
        s.play();
        engine.frame(1.0 / 60);
        audio.waitForDevice();
        if (c.opens && !audio.hasDevice()) GTEST_SKIP() << audio.deviceError();
        EXPECT_EQ(audio.hasDevice(), c.opens);
        EXPECT_EQ(audio.deviceError().empty(), c.opens) << audio.deviceError();
        // The dummy device drains its queue in real time, so one look could come after a
        // stall on a busy machine: the mix must have reached the device at least once.
        int mostQueued = 0;
        for (int i = 0; i < 13; ++i) {
            engine.frame(1.0 / 60);
            mostQueued = std::max(mostQueued, audio.queuedFrames());
        }
        EXPECT_TRUE(s.isPlaying());
        engine.frame(1.0 / 60);
        EXPECT_FALSE(s.isPlaying());  // the same frame as without a device
        if (c.opens) {
            EXPECT_GT(mostQueued, 0);
        } else {
            EXPECT_EQ(mostQueued, 0);
        }
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

TEST(Wav, WrittenClipsReadBackSampleForSample) {
    auto dir = privateTempPath("wav_test");
    std::filesystem::create_directories(dir);
    AudioClip clip;
    clip.sampleRate = 22050;
    for (int i = 0; i < 1001; ++i) clip.samples.push_back(static_cast<int16_t>((i * 977) % 65536 - 32768));
    std::string error;
    const auto path = (dir / "ramp.wav").string();
    ASSERT_TRUE(writeWav(path, clip, error)) << error;
    AudioClip back;
    ASSERT_TRUE(loadWav(path, back, error)) << error;
    EXPECT_EQ(back.name, "ramp");
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.samples, clip.samples);
    std::filesystem::remove_all(dir);
}

TEST(Wav, BadFilesAreRefusedWithTheirNameInTheMessage) {
    auto dir = privateTempPath("wav_test");
    std::filesystem::create_directories(dir);
    const auto junk = (dir / "junk.wav").string();
    std::ofstream(junk) << "this is not a wave file";
    struct Case {
        std::string path;
        std::string says;
    };
    for (const Case& c : {Case{junk, "not a RIFF/WAVE"}, Case{(dir / "missing.wav").string(), "cannot open"}}) {
        AudioClip out;
        std::string error;
        EXPECT_FALSE(loadWav(c.path, out, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

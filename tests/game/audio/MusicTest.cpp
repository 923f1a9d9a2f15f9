/*
 * Checks background music from the stored preferences through to the playing AudioSource: volume,
 * song order, the sound pause and what survives a scene load. Most tests set the preferences
 * first, then call buildWith, which loads a small scene with a music list and a hidden volume
 * panel, and then step frames and read the source or the slider. Two tests load the game's own
 * scenes instead, to check the settings dialogs there. The music list is reached through its
 * static instance and outlives scene loads, so each build has to remove the previous one.
 */
#include "game/menus/MenuFixture.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "game/audio/BackgroundMusicScript.h"
#include "game/audio/MusicBGList.h"
#include "game/audio/SliderController.h"
#include "game/audio/VolumeSetting.h"
#include "game/hud/PauseDialogScript.h"
#include "game/state/SceneIndex.h"

namespace menutest {
namespace {

// A scene holding a music list of the given songs, and a panel (hidden at first) with the
// volume slider and its readout, as the settings dialog has them.
class MusicTest : public MenuFixture {
protected:
    // Preferences have to be set before this call, since the music starts or stays silent by them
    // during the load. An empty list is allowed and gives a source that never plays.
    void buildWith(std::vector<AudioClipPtr> songs) {
        // The list of an earlier build lives on across loads; this one starts without it.
        if (MusicBGList* old = MusicBGList::instance.get()) {
            engine.scene().destroy(old->gameObject());
            // The frame lets the destruction take effect before the new list appears; with the old
            // instance still there, the new list would destroy itself as a duplicate.
            frame();
        }
        standIns(0, [this, songs](Scene& s) {
            GameObject& o = s.createObject("BGMusic");
            auto& source = o.addComponent<AudioSource>();
            auto& list = o.addComponent<MusicBGList>();
            list.myMusic = source;
            list.songList = songs;
            GameObject& panel = s.createObject("Panel");
            GameObject& sliderObject = s.createObject("Slider", &panel);
            sliderObject.addComponent<ui::RectTransform>();
            slider = &sliderObject.addComponent<ui::Slider>();
            // The range is 0 to 100, the same scale as the stored volume. It is set before the
            // listener is added, so the change of range cannot store a volume.
            slider->setMaxValue(100.0f);
            GameObject& label = s.createObject("Readout", &panel);
            label.addComponent<ui::RectTransform>();
            readout = &label.addComponent<ui::Text>();
            sliderObject.addComponent<SliderController>().indicator = *readout;
            auto& volume = sliderObject.addComponent<VolumeSetting>();
            volume.slider = *slider;
            // The listener holds a reference it can test, so a value change after the
            // VolumeSetting is gone does nothing.
            slider->onValueChanged.add([v = ComponentRef<VolumeSetting>(volume)](float) {
                if (v) v->onValueChange();
            });
            // Hidden until showPanel, so a test can look at the music before the volume controls
            // come into play, and can show the panel again to repeat the read-back.
            panel.setActive(false);
        });
        load(0);
    }
    void showPanel() {
        object("Panel")->setActive(true);
        // The frame gives the newly shown components a chance to run before the test reads the
        // slider or the readout.
        frame();
    }
    // Needs a living list, so it is for use after a build; source() depends on it too.
    MusicBGList& music() { return *MusicBGList::instance; }
    AudioSource& source() { return *music().myMusic; }
    // The songs played, one entry each time the playing song changes, over `s` seconds.
    std::vector<std::string> playedFor(double s) {
        // The first entry is the song already playing, so the source must have a clip when this is
        // called.
        std::vector<std::string> played{source().clip()->name};
        double last = source().positionSeconds();
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            frame();
            // A new start shows as the position running back (a stop in between counts once).
            if (!source().isPlaying()) {
                // Larger than any real position, so the first playing frame after a silence always
                // counts as a new start, even if the song is already some way in.
                last = 1e9;
                continue;
            }
            // Starts are told by position and not by name, which is why a song following itself
            // gets an entry of its own.
            if (source().positionSeconds() < last) played.push_back(source().clip()->name);
            last = source().positionSeconds();
        }
        return played;
    }

    // Both are filled in by buildWith and belong to the scene it loads; tests that load the game's
    // scenes look their widgets up by name instead.
    ui::Slider* slider = nullptr;
    ui::Text* readout = nullptr;
};

TEST_F(MusicTest, TheFirstRunPlaysAtHalfVolumeAndTheSliderShowsFifty) {
    // Only the switch is stored. With no volume stored, the music falls back to 50, heard as 0.5
    // on the source.
    prefs().setInt(KEY::BACKGROUND_MUSIC, 1);
    buildWith({shortClip("a", 5), shortClip("b", 5)});
    EXPECT_TRUE(source().isPlaying());
    EXPECT_TRUE(source().ignoreListenerPause);
    EXPECT_FLOAT_EQ(source().volume(), 0.5f);
    EXPECT_EQ(music().getVolume(), 50);
    showPanel();
    EXPECT_FLOAT_EQ(slider->value(), 50.0f);
    EXPECT_EQ(readout->text, "50/100");
    EXPECT_EQ(engine.log().lines().back(), "volume: 50");
}

TEST_F(MusicTest, TheSliderStoresWholeNumbersAndAStoredVolumeReadsBackUnchanged) {
    buildWith({shortClip("a", 5), shortClip("b", 5)});
    showPanel();
    slider->setValue(37.8f);
    // The fraction is dropped, not rounded: 37.8 is stored as 37, and the source and the readout
    // follow the stored number. The default of -1 would show that nothing was stored.
    EXPECT_EQ(prefs().getInt(KEY::VOLUME, -1), 37);
    EXPECT_NEAR(source().volume(), 0.37f, 1e-6);
    EXPECT_EQ(readout->text, "37/100");
    // 0.53 times 100 is a hair under 53: the panel shown again must not store 52.
    for (int i = 0; i < 3; ++i) {
        slider->setValue(53.0f);
        object("Panel")->setActive(false);
        showPanel();
        EXPECT_EQ(slider->value(), 53.0f);
        EXPECT_EQ(prefs().getInt(KEY::VOLUME, -1), 53);
    }
    // Zero is a volume like any other: it is stored as 0 and not taken for a missing value.
    slider->setValue(0.0f);
    EXPECT_EQ(prefs().getInt(KEY::VOLUME, -1), 0);
    EXPECT_EQ(source().volume(), 0.0f);
}

// The in-mission settings show the stored volume with its number, whether the mission was
// reached through the menus (the music list came along) or opened directly (no music list).
TEST_F(MusicTest, TheMissionsSettingsShowTheVolumeWithItsNumberHoweverTheMissionWasReached) {
    for (bool throughMenus : {false, true}) {
        SCOPED_TRACE(throughMenus ? "through the menus" : "the mission alone");
        // Each round gets a fresh fixture, so no music list or preference from the first reaches
        // the second. The calls still pair up with the SetUp before the test body and the TearDown
        // after it.
        TearDown();
        SetUp();
        gameScenes();
        prefs().setInt(KEY::VOLUME, 60);
        if (throughMenus) load(SceneIndex::MainMenu);
        load(SceneIndex::Mission1);
        seconds(0.2);
        find<PauseDialogScript>()->showDialog();
        frame();
        click("btnSettings");
        frame(2);
        auto* volume = object("VolumeSlider")->getComponent<ui::Slider>();
        EXPECT_FLOAT_EQ(volume->value(), 60.0f);
        EXPECT_EQ(textOf("VolumeReadout"), "60/100");
        volume->setValue(40.0f);
        EXPECT_EQ(prefs().getInt(KEY::VOLUME, -1), 40) << "kept for the music";
    }
}

// The ring around the focused slider leaves its "60/100" readable, in both settings dialogs.
TEST_F(MusicTest, TheSlidersFocusRingLeavesItsReadoutClear) {
    gameScenes();
    for (int scene : {SceneIndex::MainMenu, SceneIndex::Mission1}) {
        SCOPED_TRACE(scene);
        load(scene);
        frame(2);
        GameObject* dialog = object("SettingDialog");
        ASSERT_TRUE(dialog);
        dialog->setActive(true);
        frame();
        GameObject* ring = object("VolumeSliderFocus");
        ASSERT_TRUE(ring);
        // Switched on directly, so the layout can be measured without moving the focus to the
        // slider.
        ring->setActive(true);
        const ui::Rect r = services.ui()->nodeOf(*ring).screen;
        const ui::Rect t = services.ui()->nodeOf(*object("VolumeReadout")).screen;
        // The ring's right edge may touch the readout's left edge but not pass it.
        EXPECT_LE(r.x + r.w, t.x) << "ring " << r.x << "+" << r.w << ", readout from " << t.x;
        dialog->setActive(false);
    }
}

// A stored 0 must not be mistaken for no stored volume, which would start the music at 50. The
// song does run, only silently.
TEST_F(MusicTest, AStoredVolumeOfZeroStartsTheNextRunSilentThoughTheSwitchIsOn) {
    prefs().setInt(KEY::BACKGROUND_MUSIC, 1);
    prefs().setInt(KEY::VOLUME, 0);
    buildWith({shortClip("a", 5), shortClip("b", 5)});
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().volume(), 0.0f);
}

TEST_F(MusicTest, SongsFollowEachOtherNeverTheSameTwiceInARow) {
    prefs().setInt(KEY::BACKGROUND_MUSIC, 1);
    buildWith({shortClip("a", 0.3), shortClip("b", 0.3)});
    const auto two = playedFor(3);
    // Three seconds hold ten songs of 0.3 s; asking for nine leaves room for the frames lost
    // between songs.
    ASSERT_GE(two.size(), 9u);
    for (size_t i = 1; i < two.size(); ++i) EXPECT_NE(two[i], two[i - 1]) << i;

    // With three songs the next one is not forced, so this checks that the choice leaves out the
    // song just played.
    buildWith({shortClip("a", 0.3), shortClip("b", 0.3), shortClip("c", 0.3)});
    const auto three = playedFor(3);
    ASSERT_GE(three.size(), 9u);
    for (size_t i = 1; i < three.size(); ++i) EXPECT_NE(three[i], three[i - 1]) << i;
}

TEST_F(MusicTest, OneSongFollowsItselfAndNoSongIsSilence) {
    prefs().setInt(KEY::BACKGROUND_MUSIC, 1);
    buildWith({shortClip("only", 0.3)});
    // Starts fall at about 0, 0.3, 0.6 and 0.9 s, which makes four entries within the second.
    EXPECT_EQ(playedFor(1.0), (std::vector<std::string>{"only", "only", "only", "only"}));

    buildWith({});
    seconds(0.5);
    EXPECT_FALSE(source().isPlaying());
}

TEST_F(MusicTest, UnderTheSoundPauseTheSongPlaysOnButTheNextWaitsForThePauseToLift) {
    prefs().setInt(KEY::BACKGROUND_MUSIC, 1);
    buildWith({shortClip("a", 0.5), shortClip("b", 0.5)});
    const std::string first = source().clip()->name;
    audio().setPaused(true);
    seconds(0.3);
    // 0.3 s into a song of 0.5 s: the music ignores the listener pause, so it is neither stopped
    // nor held.
    EXPECT_TRUE(source().isPlaying());
    EXPECT_FALSE(source().isHeld());
    // Now 0.8 s in, past the song's end, yet no new song may start while the pause lasts.
    seconds(0.5);
    EXPECT_FALSE(source().isPlaying()) << "silence after the song ends";
    audio().setPaused(false);
    frame();
    EXPECT_TRUE(source().isPlaying());
    // With two songs and no repeats, the next must be the other one.
    EXPECT_NE(source().clip()->name, first);
}

TEST_F(MusicTest, ASecondMusicListDestroysItselfAndTheFirstPlaysOn) {
    prefs().setInt(KEY::BACKGROUND_MUSIC, 1);
    buildWith({shortClip("a", 5), shortClip("b", 5)});
    MusicBGList* first = &music();
    // Plays past the one second mark, so a position above 1.0 after the reload shows that the song
    // was not restarted.
    seconds(1);
    const AudioClipPtr song = source().clip();
    AudioSource* secondSource = nullptr;
    standIns(0, [&](Scene& s) {
        GameObject& o = s.createObject("BGMusic");
        secondSource = &o.addComponent<AudioSource>();
        auto& list = o.addComponent<MusicBGList>();
        list.myMusic = *secondSource;
        list.songList = {shortClip("c", 5)};
    });
    engine.scenes().load(0);
    frame();
    EXPECT_FALSE(secondSource && secondSource->isPlaying());
    frame();
    EXPECT_EQ(MusicBGList::instance.get(), first);
    EXPECT_EQ(source().clip(), song);
    EXPECT_GT(source().positionSeconds(), 1.0);
    int lists = 0;
    // Adds one for each object that has a music list; the one left is the first, which came along
    // into the reloaded scene.
    for (auto& o : engine.scene().objects()) lists += o->getComponent<MusicBGList>() != nullptr;
    EXPECT_EQ(lists, 1);
}

TEST_F(MusicTest, ASceneOfItsOwnStartsOrStopsItsMusicByTheSwitchOnce) {
    // Of these stored values only 1 lets the music play; 2 counts as off, just as 0 does.
    for (auto [stored, plays] : {std::pair{1, true}, {0, false}, {2, false}}) {
        SCOPED_TRACE(stored);
        prefs().setInt(KEY::BACKGROUND_MUSIC, stored);
        AudioSource* own = nullptr;
        standIns(5, [&](Scene& s) {
            GameObject& o = s.createObject("Music");
            own = &o.addComponent<AudioSource>(shortClip("own", 5));
            // The source is set to start by itself, so with the switch off the script has to keep
            // it from playing.
            own->playOnLoad = true;
            o.addComponent<BackgroundMusicScript>().backgroundMusic = *own;
        });
        load(5);
        EXPECT_EQ(own->isPlaying(), plays);
    }
}

}  // namespace
}  // namespace menutest

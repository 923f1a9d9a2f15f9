#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

// The background music: one list for the whole run, whose object (named "BGMusic") is kept
// across every scene load, so the music runs on from menu to shop to mission and back. It
// plays its songs in random order, never the same one twice in a row, while the music
// switch is on; its source ignores the global sound pause, so dialogs do not silence it.
//
// Every return to the main menu builds another list; that copy destroys itself when it
// loads and does nothing else, so the first list plays on without a restart.
class MusicBGList final : public engine::Component {
public:
    // Plays the songs.
    engine::ComponentRef<engine::AudioSource> myMusic;
    // The one music list of the run; empty until the first one loads (and once it is gone).
    static inline engine::ComponentRef<MusicBGList> instance;
    // The songs; a new list has room for three.
    std::vector<engine::AudioClipPtr> songList = std::vector<engine::AudioClipPtr>(3);
    // The song chosen last.
    int randomIndex = 0;

    // Switches the music on and plays the current song from its start.
    void turnOn();
    // Switches the music off and stops it.
    void turnOff();
    // Chooses the next song (another than the last when there are two or more) and plays it.
    void playRandomSong();
    void playSingle(engine::AudioClipPtr clip);
    // `vol` 0 to 100: the music's volume, stored under "VOLUME".
    void changeVolume(int vol);
    // The volume as a whole number 0 to 100, as it was stored.
    int getVolume() const;

    bool isOn() const { return isOn_; }

    void onLoad() override;
    void onStart() override;
    void onFrame() override;

private:
    bool isOn_ = false;
    int lastMusic = 0;
    // A later copy on its way out: it takes no part in the music.
    bool duplicate_ = false;
};

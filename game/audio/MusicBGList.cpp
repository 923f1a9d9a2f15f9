/*
 * Runs the background music from load to song change. onLoad settles which object is the instance,
 * draws a first song and applies the stored volume; onStart then begins playing if the stored
 * switch is on. From there onFrame watches for the end of a song and has playRandomSong pick the
 * next. The isOn_ flag separates a finished song from music switched off.
 */
#include "game/audio/MusicBGList.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "game/state/KEY.h"

void MusicBGList::onLoad() {
    if (instance) {
        // Marks the copy so that its onStart and onFrame do nothing if they are still called.
        duplicate_ = true;
        scene().destroy(gameObject());
        return;
    }
    instance = *this;
    scene().keepAcrossLoads(gameObject());
    const int count = static_cast<int>(songList.size());
    randomIndex = count > 0 ? engine().random().range(0, count) : 0;
    lastMusic = randomIndex;
    if (!myMusic) return;
    if (count > 0) myMusic->setClip(songList[static_cast<size_t>(randomIndex)]);
    myMusic->ignoreListenerPause = true;
    myMusic->setVolume(static_cast<float>(engine().prefs().getInt(KEY::VOLUME, 50)) / 100.0f);
}

void MusicBGList::onStart() {
    if (duplicate_) return;
    if (engine().prefs().getInt(KEY::BACKGROUND_MUSIC, 0) == 1) turnOn();
}

void MusicBGList::onFrame() {
    if (duplicate_ || !isOn_ || !myMusic) return;
    const auto* audio = engine().find<engine::Audio>();
    // During a global pause no song is replaced, whatever the source reports.
    if (audio && audio->paused()) return;
    if (!myMusic->isPlaying()) playRandomSong();
}

void MusicBGList::turnOn() {
    isOn_ = true;
    if (myMusic) myMusic->play();
}

void MusicBGList::turnOff() {
    isOn_ = false;
    if (myMusic) myMusic->stop();
}

void MusicBGList::playRandomSong() {
    const int count = static_cast<int>(songList.size());
    // No song: silence. One song: it follows itself, since there is no other to draw.
    if (count == 0 || !myMusic) return;
    if (count == 1) {
        // Drawing until the index differs would never end with a single song.
        randomIndex = 0;
    } else if (randomIndex == lastMusic) {
        while (randomIndex == lastMusic) randomIndex = engine().random().range(0, count);
    }
    lastMusic = randomIndex;
    myMusic->setClip(songList[static_cast<size_t>(randomIndex)]);
    myMusic->play();
}

void MusicBGList::playSingle(engine::AudioClipPtr clip) {
    if (!myMusic) return;
    // The switch and the song index stay untouched, so with the music on, a random song follows
    // this clip.
    myMusic->setClip(std::move(clip));
    myMusic->play();
}

void MusicBGList::changeVolume(int vol) {
    if (myMusic) myMusic->setVolume(static_cast<float>(vol) / 100.0f);
    engine().prefs().setInt(KEY::VOLUME, vol);
}

int MusicBGList::getVolume() const {
    if (!myMusic) return 0;
    // Rounded, not truncated: 0.53f times 100 is a hair under 53, and a slider set from a
    // truncated reading would store one less each time the panel opens.
    return static_cast<int>(std::lround(myMusic->volume() * 100.0f));
}

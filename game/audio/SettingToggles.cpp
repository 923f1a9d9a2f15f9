/*
 * Flips stored flags and applies each change at once, to the music list or to KEY::isShootEffect.
 */
#include "game/audio/SettingToggles.h"

#include "engine/prefs/PrefStore.h"
#include "game/audio/MusicBGList.h"
#include "game/state/KEY.h"

namespace settings {

void toggleBackgroundMusic(engine::PrefStore& prefs) {
    MusicBGList* music = MusicBGList::instance.get();
    if (prefs.getInt(KEY::BACKGROUND_MUSIC, 0) == 1) {
        prefs.setInt(KEY::BACKGROUND_MUSIC, 0);
        if (music) music->turnOff();
    } else {
        // Stored even without a music list, so a list that starts later reads the new choice.
        prefs.setInt(KEY::BACKGROUND_MUSIC, 1);
        if (music) music->turnOn();
    }
}

void toggleShootEffect(engine::PrefStore& prefs) {
    // A flag never stored reads as off, so its first toggle switches it on.
    const bool on = prefs.getInt(KEY::SHOOT_EFFECT, 0) != 1;
    prefs.setInt(KEY::SHOOT_EFFECT, on ? 1 : 0);
    KEY::isShootEffect = on;
}

const char* onOff(engine::PrefStore& prefs, const std::string& key) {
    return prefs.getInt(key, 0) == 1 ? "ON" : "OFF";
}

}  // namespace settings

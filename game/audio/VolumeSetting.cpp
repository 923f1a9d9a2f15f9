#include "game/audio/VolumeSetting.h"

#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/audio/MusicBGList.h"
#include "game/state/KEY.h"

namespace {

constexpr int kDefaultVolume = 50;  // percent, as the music list reads a store without one

}  // namespace

void VolumeSetting::onStart() {
    // The object named "BGMusic" in this scene may be the copy of a return to the main menu,
    // which is on its way out: the list that plays is the single instance.
    if (scene().find("BGMusic")) bgMusic = MusicBGList::instance;
    showVolume();
}

void VolumeSetting::onEnable() { showVolume(); }

void VolumeSetting::showVolume() {
    if (!slider) return;
    // A scene opened on its own (a mission started from the command line) has no music list:
    // the slider still shows, and sets, the volume the music will play at.
    if (!bgMusic && !started()) return;
    const int volume = bgMusic ? bgMusic->getVolume() : engine().prefs().getInt(KEY::VOLUME, kDefaultVolume);
    slider->setValue(static_cast<float>(volume));
    std::ostringstream line;
    line << "volume: " << slider->value();
    engine().log().write(line.str());
}

void VolumeSetting::onValueChange() {
    if (!slider) return;
    if (bgMusic)
        bgMusic->changeVolume(static_cast<int>(slider->value()));
    else if (started())
        engine().prefs().setInt(KEY::VOLUME, static_cast<int>(slider->value()));
}

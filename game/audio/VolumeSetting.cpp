#include "game/audio/VolumeSetting.h"

#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "game/audio/MusicBGList.h"

void VolumeSetting::onStart() {
    // The object named "BGMusic" in this scene may be the copy of a return to the main menu,
    // which is on its way out: the list that plays is the single instance.
    if (scene().find("BGMusic")) bgMusic = MusicBGList::instance;
    showVolume();
}

void VolumeSetting::onEnable() { showVolume(); }

void VolumeSetting::showVolume() {
    if (!slider || !bgMusic) return;
    slider->setValue(static_cast<float>(bgMusic->getVolume()));
    std::ostringstream line;
    line << "volume: " << slider->value();
    engine().log().write(line.str());
}

void VolumeSetting::onValueChange() {
    if (!bgMusic || !slider) return;
    bgMusic->changeVolume(static_cast<int>(slider->value()));
}

#pragma once

#include <string>

namespace engine {
class PrefStore;
}

// The two on/off settings the main menu and the pause dialog both switch: one set of rules,
// so the two screens cannot drift apart. A stored flag counts as on only when it is 1.
namespace settings {

// Flips "BACKGROUND_MUSIC" and starts or stops the music list, if there is one.
void toggleBackgroundMusic(engine::PrefStore& prefs);
// Flips "SHOOT_EFFECT" and KEY::isShootEffect with it.
void toggleShootEffect(engine::PrefStore& prefs);
// "ON" or "OFF" for a stored flag.
const char* onOff(engine::PrefStore& prefs, const std::string& key);

}  // namespace settings

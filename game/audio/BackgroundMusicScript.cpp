/*
 * Applies the stored music switch to one source; a setting never stored counts as off.
 */
#include "game/audio/BackgroundMusicScript.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/state/KEY.h"

void BackgroundMusicScript::onStart() {
    if (!backgroundMusic) return;
    if (engine().prefs().getInt(KEY::BACKGROUND_MUSIC, 0) == 1)
        backgroundMusic->play();
    else
        backgroundMusic->stop();
}

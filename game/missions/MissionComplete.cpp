/*
 * Shows the finished mission's results from the counters left in KEY and takes the player onward.
 * Starting the screen fills the labels and picture at once and leaves the fanfare to a delayed
 * sequence. OK() restores the sound and enemy activity, then hands over to a second sequence that
 * loads the next scene after the fade.
 */
#include "game/missions/MissionComplete.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/state/KEY.h"
#include "game/state/SceneIndex.h"

void MissionComplete::onLoad() {
    // A mission can end under a dialog or with the pause pressed during its fade: the
    // fanfare must still be heard.
    if (auto* audio = engine().find<engine::Audio>()) audio->setPaused(false);
}

void MissionComplete::onStart() {
    startSequence(_sound());
    if (txtZombie) txtZombie->text = std::to_string(KEY::enemyKilledInCurrentMission);
    if (txtCoin) txtCoin->text = std::to_string(KEY::coinEarnInCurrentMisson);
    if (starImg && KEY::star >= 0 && KEY::star <= 5 && static_cast<size_t>(KEY::star) < sprites.size())
        starImg->sprite = sprites[static_cast<size_t>(KEY::star)];
}

engine::Sequence MissionComplete::_sound() {
    co_await engine::wait(kFanfareDelay);
    if (sound) sound->play();
}

void MissionComplete::OK() {
    if (auto* audio = engine().find<engine::Audio>()) audio->setPaused(false);
    // KEY is static and outlives the scene, so a flag left off by a dialog would carry over into
    // the next one.
    KEY::isAllEnemyActive = true;
    if (clickSound) clickSound->play();
    if (animator) animator->setTrigger("FadeIn");
    startSequence(_OK());
}

engine::Sequence MissionComplete::_OK() {
    // The click and the fade get half a second before the load.
    co_await engine::wait(0.5);
    engine().scenes().load(KEY::currentMission == 4 ? SceneIndex::GameEnd : SceneIndex::MissionSelection);
}

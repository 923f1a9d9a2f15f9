/*
 * OK plays the click and fade at once, then hands the delayed main menu load to a sequence.
 */
#include "game/menus/EndGameScence.h"

#include "engine/core/Engine.h"
#include "game/menus/SceneTransition.h"
#include "game/state/SceneIndex.h"

void EndGameScence::OK() {
    SceneTransition::begin(clickSound, animator);
    startSequence(_OK());
}

engine::Sequence EndGameScence::_OK() {
    co_await engine::wait(1.0);
    engine().scenes().load(SceneIndex::MainMenu);
}

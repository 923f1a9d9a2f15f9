/*
 * Each public call starts a sequence of its own that begins the click and fade, waits and then
 * loads a scene, so the call returns long before the scene changes.
 */
#include "game/menus/BackButton.h"

#include "engine/core/Engine.h"
#include "game/menus/SceneTransition.h"
#include "game/state/SceneIndex.h"

void BackButton::back() { startSequence(_back()); }
void BackButton::backHome() { startSequence(_backHome()); }
void BackButton::backToScence(int sceneIndex) { startSequence(_backToScence(sceneIndex)); }

engine::Sequence BackButton::_back() {
    SceneTransition::begin(clickSound, animator);
    co_await engine::wait(1.0);
    // Read after the wait, when it loads.
    engine().scenes().load(scene().index() - 1);
}

engine::Sequence BackButton::_backHome() {
    SceneTransition::begin(clickSound, animator);
    co_await engine::wait(1.0);
    engine().scenes().load(SceneIndex::MainMenu);
}

// The sequence holds its own copy of sceneIndex, which therefore outlasts the caller during the
// wait.
engine::Sequence BackButton::_backToScence(int sceneIndex) {
    SceneTransition::begin(clickSound, animator);
    co_await engine::wait(0.5);
    engine().scenes().load(sceneIndex);
}

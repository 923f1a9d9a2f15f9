/*
 * A press on a map or on back starts one shared sequence that clicks, fades and loads; leaving_ is
 * set there and not cleared again, so later presses are ignored.
 */
#include "game/menus/ChooseEndlessMap.h"

#include "engine/core/Engine.h"
#include "game/endless/EndlessRun.h"
#include "game/menus/SceneTransition.h"
#include "game/state/SceneIndex.h"

void ChooseEndlessMap::choose(int index) {
    // An index without a map is ignored, before EndlessRun is touched.
    if (leaving_ || index < 0 || static_cast<size_t>(index) >= maps.size()) return;
    // Set before the shop loads, since EndlessRun carries the choice over to it.
    EndlessRun::chosen = true;
    EndlessRun::mapPath = maps[static_cast<size_t>(index)];
    startSequence(_load(SceneIndex::Shop));
}

void ChooseEndlessMap::back() {
    if (leaving_) return;
    startSequence(_load(SceneIndex::MissionSelection));
}

engine::Sequence ChooseEndlessMap::_load(int sceneIndex) {
    leaving_ = true;
    if (clickSound) clickSound->play();
    if (animator) animator->setTrigger(SceneTransition::kFadeIn);
    co_await engine::wait(0.5);
    engine().scenes().load(sceneIndex);
}

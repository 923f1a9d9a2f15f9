/*
 * Turns the survivor's death into the end of the run and shows its figures. Either death call
 * reaches ShowReborn, which has the controller close the run; the controller calls back into show
 * with the figures. The two ways out both go through leave.
 */
#include "game/endless/EndlessResults.h"

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/endless/EndlessController.h"
#include "game/endless/EndlessRun.h"
#include "game/endless/EndlessWaves.h"
#include "game/player/PlayerController.h"
#include "game/state/ModalDialogs.h"
#include "game/state/SceneIndex.h"

namespace {

void setText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::ui::Text>()) t->text = text;
}

}  // namespace

void EndlessResults::ShowReborn() {
    if (shown_) return;
    // Must come before gameOver: runOver leads to show, which sets shown_, and that flag stops the
    // repeated request.
    if (auto* c = controller.get()) c->runOver();
    // The survivor vanishes as in a mission's game over (which asks this dialog again: shown).
    if (engine::GameObject* p = scene().findWithTag("Player"))
        if (auto* pc = p->getComponent<PlayerController>()) pc->gameOver();
}

void EndlessResults::showGameOver() { ShowReborn(); }

std::string EndlessResults::figuresText(const EndlessBest& run, double seconds, bool newBest, const EndlessBest& best) {
    // Fractions are cut off and minutes do not fold into hours: 125.9 s reads 2:05 and 3725 s
    // reads 62:05.
    const long total = static_cast<long>(seconds);
    char time[32];
    std::snprintf(time, sizeof time, "%ld:%02ld", total / 60, total % 60);
    std::string s = "Waves survived: " + std::to_string(run.waves) + "\n";
    s += "Kills: " + std::to_string(run.kills) + "\n";
    s += "Time: " + std::string(time) + "\n";
    s += "Score: " + std::to_string(run.score) + (newBest ? "  NEW BEST!" : "") + "\n";
    s += "Best on this map: " + std::to_string(best.score) + " (" + std::to_string(best.waves) + " waves, " +
         std::to_string(best.kills) + " kills)";
    return s;
}

void EndlessResults::show(const EndlessBest& run, double seconds, bool newBest, const EndlessBest& best) {
    if (shown_) return;
    shown_ = true;
    engine::GameObject& d = gameObject();
    setText(d.child(0), "THE NIGHT IS OVER");
    setText(d.child(1), figuresText(run, seconds, newBest, best));
    setText(d.child(2), EndlessScore::kRule);
    ModalDialogs::hold(d, {.soundPause = true});
    // Activated last, when the texts are already filled in.
    d.setActive(true);
}

// EndlessRun::chosen stays set here, so the choice of the endless night survives the trip through
// the shop; missions() clears it.
void EndlessResults::again() { leave(SceneIndex::Shop); }

void EndlessResults::missions() {
    EndlessRun::chosen = false;
    leave(SceneIndex::MissionSelection);
}

void EndlessResults::leave(int sceneIndex) {
    // Releases the dialog through ModalDialogs, where show registered it, before the scene is
    // changed.
    ModalDialogs::closeToLeave(gameObject(), engine());
    gameObject().setActive(false);
    engine().scenes().load(sceneIndex);
}

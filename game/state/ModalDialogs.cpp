/*
 * Tracks which dialogs hold the mission frozen and lets go of the shared holds once nothing else
 * needs them. hold() applies the freeze and registers the dialog; a closing dialog must go through
 * closed() before restoreIfNoneOpen(), because while listed it counts as open and blocks its own
 * restore. The pause owner is kept apart from that list and affects only the sound. This state
 * sits in function-local statics that outlive scenes, so objects are kept as ObjectRefs and tested
 * before use.
 */
#include "game/state/ModalDialogs.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Joystick.h"
#include "game/state/KEY.h"

std::vector<ModalDialogs::Open>& ModalDialogs::open() {
    static std::vector<Open> dialogs;
    // A dialog that died with its scene closes nothing and holds nothing.
    std::erase_if(dialogs, [](const Open& o) { return !o.dialog; });
    return dialogs;
}

void ModalDialogs::setSoundPause(engine::Engine& engine, bool paused) {
    if (auto* audio = engine.find<engine::Audio>()) audio->setPaused(paused);
}

void ModalDialogs::hold(engine::GameObject& dialog, const Holds& holds) {
    engine::Scene& scene = dialog.scene();
    if (holds.soundPause) setSoundPause(scene.engine(), true);
    KEY::isAllEnemyActive = false;
    // The controls may already be hidden by another dialog: look among every object.
    for (auto& object : scene.objects()) {
        if (object->tag() != "GameController") continue;
        if (engine::GameObject* stick = object->child(0))
            if (auto* j = stick->getComponent<engine::ui::Joystick>()) j->reset();
        object->setActive(false);
        break;
    }
    // Only a button hidden by this call is remembered. A second dialog finds it already inactive
    // and leaves the first reference alone, and a button hidden for some other reason is not shown
    // on release.
    if (holds.pauseButton && holds.pauseButton->activeSelf()) {
        holds.pauseButton->setActive(false);
        hiddenPauseButton() = engine::ObjectRef(*holds.pauseButton);
    }
    opened(dialog, holds.soundPause);
}

void ModalDialogs::opened(engine::GameObject& dialog, bool holdsSound) {
    auto& dialogs = open();
    // A repeat keeps the first entry and its holdsSound value, so a single closed() removes the
    // dialog.
    for (const Open& o : dialogs)
        if (o.dialog.get() == &dialog) return;
    dialogs.push_back({engine::ObjectRef(dialog), holdsSound});
}

void ModalDialogs::closed(engine::GameObject& dialog) {
    std::erase_if(open(), [&dialog](const Open& o) { return o.dialog.get() == &dialog; });
}

bool ModalDialogs::anyOpen() { return !open().empty(); }

bool ModalDialogs::anyOpenBesides(const engine::GameObject& dialog) {
    for (const Open& o : open())
        if (o.dialog.get() != &dialog) return true;
    return false;
}

bool ModalDialogs::soundHeldBesides(const engine::GameObject* dialog) {
    if (pauseOpen()) return true;
    for (const Open& o : open())
        if (o.holdsSound && o.dialog.get() != dialog) return true;
    return false;
}

bool ModalDialogs::giveControlsBackIfNoneOpen(engine::Scene& scene) {
    if (anyOpen()) return false;
    // The controls are inactive while hidden, so look among every object, not only active ones.
    for (auto& object : scene.objects()) {
        if (object->tag() != "GameController") continue;
        if (!object->activeSelf()) {
            object->setActive(true);
            if (engine::GameObject* stick = object->child(0))
                if (auto* j = stick->getComponent<engine::ui::Joystick>()) j->reset();
        }
        break;
    }
    // Empty when no dialog hid a button, or when the button died with its scene.
    if (engine::GameObject* button = hiddenPauseButton().get()) button->setActive(true);
    hiddenPauseButton().reset();
    return true;
}

bool ModalDialogs::restoreIfNoneOpen(engine::Scene& scene) {
    if (!giveControlsBackIfNoneOpen(scene)) return false;
    KEY::isAllEnemyActive = true;
    // The list is empty by now, so the pause dialog is the only holder left to ask about.
    if (!pauseOpen()) setSoundPause(scene.engine(), false);
    return true;
}

// Lifts the sound pause and frees the enemies without asking about other dialogs, since the whole
// scene is being left; their entries drop out of open() once their objects die.
void ModalDialogs::closeToLeave(engine::GameObject& dialog, engine::Engine& engine) {
    closed(dialog);
    leaveAtFullSpeed(engine);
    setSoundPause(engine, false);
    KEY::isAllEnemyActive = true;
}

engine::ObjectRef& ModalDialogs::pause() {
    static engine::ObjectRef owner;
    return owner;
}

engine::ObjectRef& ModalDialogs::hiddenPauseButton() {
    static engine::ObjectRef button;
    return button;
}

void ModalDialogs::pauseOpened(engine::GameObject& owner) { pause() = engine::ObjectRef(owner); }

void ModalDialogs::pauseClosed() { pause().reset(); }

bool ModalDialogs::pauseOpen() { return static_cast<bool>(pause()); }

uint64_t& ModalDialogs::dropGeneration() {
    static uint64_t generation = 0;
    return generation;
}

void ModalDialogs::leaveAtFullSpeed(engine::Engine& engine) {
    withdrawTimeScaleDrops();
    engine.time().setTimeScale(1.0f);
}

uint64_t ModalDialogs::timeScaleDropTicket() { return dropGeneration(); }

// A ticket holds until the counter moves: one taken at 4 fails after a leave or resume raises the
// counter to 5.
bool ModalDialogs::timeScaleDropStillWanted(uint64_t ticket) { return ticket == dropGeneration(); }

void ModalDialogs::withdrawTimeScaleDrops() { ++dropGeneration(); }

void ModalDialogs::resetForTests() {
    open().clear();
    pauseClosed();
    hiddenPauseButton().reset();
}

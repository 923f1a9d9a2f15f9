#include "game/state/ModalDialogs.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Joystick.h"
#include "game/state/KEY.h"

std::vector<engine::ObjectRef>& ModalDialogs::open() {
    static std::vector<engine::ObjectRef> dialogs;
    // A dialog that died with its scene closes nothing and holds nothing.
    std::erase_if(dialogs, [](const engine::ObjectRef& r) { return !r; });
    return dialogs;
}

void ModalDialogs::opened(engine::GameObject& dialog) {
    auto& dialogs = open();
    if (std::find(dialogs.begin(), dialogs.end(), engine::ObjectRef(dialog)) == dialogs.end())
        dialogs.emplace_back(dialog);
}

void ModalDialogs::closed(engine::GameObject& dialog) {
    auto& dialogs = open();
    std::erase(dialogs, engine::ObjectRef(dialog));
}

bool ModalDialogs::anyOpen() { return !open().empty(); }

bool ModalDialogs::anyOpenBesides(const engine::GameObject& dialog) {
    for (const auto& r : open())
        if (r.get() != &dialog) return true;
    return false;
}

bool ModalDialogs::restoreIfNoneOpen(engine::Scene& scene) {
    if (anyOpen()) return false;
    KEY::isAllEnemyActive = true;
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
    if (!pauseOpen())
        if (auto* audio = scene.engine().find<engine::Audio>()) audio->setPaused(false);
    return true;
}

engine::ObjectRef& ModalDialogs::pause() {
    static engine::ObjectRef owner;
    return owner;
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

bool ModalDialogs::timeScaleDropStillWanted(uint64_t ticket) { return ticket == dropGeneration(); }

void ModalDialogs::withdrawTimeScaleDrops() { ++dropGeneration(); }

void ModalDialogs::resetForTests() {
    open().clear();
    pauseClosed();
}

#include "game/missions/MissionCompleteDialog.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"
#include "game/state/SceneIndex.h"

namespace {

void setLabel(engine::GameObject& dialog, size_t holder, int value) {
    engine::GameObject* h = dialog.child(holder);
    engine::GameObject* label = h ? h->child(0) : nullptr;
    if (auto* text = label ? label->getComponent<engine::ui::Text>() : nullptr) text->text = std::to_string(value);
}

}  // namespace

void MissionCompleteDialog::onStart() {
    gameObject().setActive(false);
    if (engine::GameObject* overlay = scene().findWithTag("fade_animation")) fade = overlay->getComponent<engine::Animator>();
}

void MissionCompleteDialog::show() {
    if (gameObject().activeInHierarchy()) return;
    if (fade) fade->setTrigger("ShowMenu");
    setLabel(gameObject(), 1, KEY::enemyKilledInCurrentMission);
    setLabel(gameObject(), 2, KEY::coinEarnInCurrentMisson);
    // The sound plays on: this one holds the enemies and the controls only.
    ModalDialogs::hold(gameObject(), {.soundPause = false});
    gameObject().setActive(true);
    if (audio) audio->play();
}

void MissionCompleteDialog::OK() {
    // A pause dialog may have stopped the time; mission selection must run.
    ModalDialogs::closeToLeave(gameObject(), engine());
    engine().scenes().load(SceneIndex::MissionSelection);
}

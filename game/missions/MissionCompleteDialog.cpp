#include "game/missions/MissionCompleteDialog.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "game/state/KEY.h"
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
    KEY::isAllEnemyActive = false;
    if (fade) fade->setTrigger("ShowMenu");
    setLabel(gameObject(), 1, KEY::enemyKilledInCurrentMission);
    setLabel(gameObject(), 2, KEY::coinEarnInCurrentMisson);
    gameObject().setActive(true);
    if (engine::GameObject* controls = scene().findWithTag("GameController")) controls->setActive(false);
    if (audio) audio->play();
}

void MissionCompleteDialog::OK() {
    if (auto* pause = engine().find<engine::Audio>()) pause->setPaused(false);
    KEY::isAllEnemyActive = true;
    // A pause dialog may have stopped the time; mission selection must run.
    engine().time().setTimeScale(1.0f);
    engine().scenes().load(SceneIndex::MissionSelection);
}

#include "game/missions/QuestDialog.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"

namespace {

void resetJoystick(engine::GameObject* controls) {
    if (!controls) return;
    if (engine::GameObject* stick = controls->child(0))
        if (auto* j = stick->getComponent<engine::ui::Joystick>()) j->reset();
}

void setSoundPause(engine::Scene& scene, bool paused) {
    if (auto* audio = scene.engine().find<engine::Audio>()) audio->setPaused(paused);
}

}  // namespace

void QuestDialog::onLoad() {
    pauseBtn = engine::ObjectRef(scene().find("btnPause"));
    if (auto* click = clickSound.get()) click->ignoreListenerPause = true;
    controller = engine::ObjectRef(scene().findWithTag("GameController"));
    gameObject().setActive(false);
}

void QuestDialog::show(const std::string& quest) {
    if (gameObject().activeInHierarchy()) return;
    // A close still under way from an earlier OK must not close this new message.
    stopAllSequences();
    setSoundPause(scene(), true);
    KEY::isAllEnemyActive = false;
    if (engine::GameObject* label = gameObject().child(1))
        if (auto* text = label->getComponent<engine::ui::Text>()) text->text = quest;
    if (engine::GameObject* controls = controller.get()) {
        resetJoystick(controls);
        controls->setActive(false);
    }
    gameObject().setActive(true);
    ModalDialogs::opened(gameObject());
    if (auto* click = clickSound.get()) click->play();
    if (engine::GameObject* pause = pauseBtn.get()) pause->setActive(false);
}

void QuestDialog::OK() { startSequence(_OK()); }

engine::Sequence QuestDialog::_OK() {
    // The sound comes back at once, unless another dialog (a death under this one) holds it.
    ModalDialogs::closed(gameObject());
    const bool othersOpen = ModalDialogs::soundHeld();
    ModalDialogs::opened(gameObject());
    if (!othersOpen) setSoundPause(scene(), false);
    if (auto* click = clickSound.get()) click->play();
    co_await engine::wait(1.0f);
    resetJoystick(controller.get());
    ModalDialogs::closed(gameObject());
    engine::Scene& s = scene();
    engine::ObjectRef pause = pauseBtn;
    // Hiding the dialog ends this sequence, so everything after it uses no member.
    if (ModalDialogs::restoreIfNoneOpen(s)) {
        if (engine::GameObject* p = pause.get()) p->setActive(true);
    }
    gameObject().setActive(false);
}

#include "game/missions/QuestDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/state/ModalDialogs.h"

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
    if (engine::GameObject* label = gameObject().child(1))
        if (auto* text = label->getComponent<engine::ui::Text>()) text->text = quest;
    ModalDialogs::hold(gameObject(), {.soundPause = true, .pauseButton = pauseBtn.get()});
    gameObject().setActive(true);
    if (auto* click = clickSound.get()) click->play();
}

void QuestDialog::OK() { startSequence(_OK()); }

engine::Sequence QuestDialog::_OK() {
    // The sound comes back at once, unless another dialog (a death under this one) holds it.
    if (!ModalDialogs::soundHeldBesides(&gameObject())) ModalDialogs::setSoundPause(engine(), false);
    if (auto* click = clickSound.get()) click->play();
    co_await engine::wait(1.0f);
    // Whoever closes the last dialog gives back the controls (centred), the enemies and the
    // pause button; a death dialog still open keeps them until its own close.
    ModalDialogs::closed(gameObject());
    ModalDialogs::restoreIfNoneOpen(scene());
    // Hiding the dialog ends this sequence: nothing may follow it.
    gameObject().setActive(false);
}

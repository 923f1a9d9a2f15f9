#include "game/hud/DeadDialog.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "game/player/PlayerController.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"

namespace {

void setText(engine::GameObject* o, const char* text) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::ui::Text>()) t->text = text;
}

void setActive(engine::GameObject& dialog, int child, bool on) {
    if (engine::GameObject* c = dialog.child(static_cast<size_t>(child))) c->setActive(on);
}

void setSoundPause(engine::Engine& engine, bool on) {
    if (auto* audio = engine.find<engine::Audio>()) audio->setPaused(on);
}

}  // namespace

void DeadDialog::onLoad() { lookUp(); }

void DeadDialog::lookUp() {
    if (lookedUp_) return;
    lookedUp_ = true;
    if (engine::GameObject* f = scene().findWithTag("fade_animation"))
        if (auto* a = f->getComponent<engine::Animator>()) fade = *a;
    // The controls may already be hidden by a quest dialog: look among every object.
    for (auto& o : scene().objects())
        if (o->compareTag("GameController")) {
            controller = engine::ObjectRef(*o);
            break;
        }
    player = engine::ObjectRef(scene().findWithTag("Player"));
}

void DeadDialog::ShowReborn() {
    if (gameObject().activeInHierarchy()) return;
    engine::GameObject& d = gameObject();
    if (engine::GameObject* yes = d.child(2)) setText(yes->child(0), "YES");
    setText(d.child(3), "Do you want reborn?");
    setActive(d, 4, false);
    setActive(d, 5, false);
    open();
}

void DeadDialog::showGameOver() {
    if (gameObject().activeInHierarchy()) return;
    engine::GameObject& d = gameObject();
    setText(d.child(0), "MISSION FAILED!");
    for (int i : {1, 2, 3}) setActive(d, i, false);
    for (int i : {4, 5}) setActive(d, i, true);
    open();
}

void DeadDialog::open() {
    lookUp();
    setSoundPause(engine(), true);
    KEY::isAllEnemyActive = false;
    gameObject().setActive(true);
    ModalDialogs::opened(gameObject());
    if (auto* f = fade.get()) f->setTrigger("ShowMenu");
    if (engine::GameObject* c = controller.get()) c->setActive(false);
}

void DeadDialog::hide() {
    gameObject().setActive(false);
    ModalDialogs::closed(gameObject());
    if (auto* f = fade.get()) f->setTrigger("HideMenu");
    // A quest dialog still open under this one keeps the controls until its own OK.
    if (ModalDialogs::anyOpen()) return;
    if (engine::GameObject* c = controller.get()) {
        c->setActive(true);
        if (engine::GameObject* stick = c->child(0))
            if (auto* j = stick->getComponent<engine::ui::Joystick>()) j->reset();
    }
}

void DeadDialog::viewVideo() {
    hide();
    reborn();
}

void DeadDialog::reborn() {
    if (engine::GameObject* p = player.get())
        if (auto* pc = p->getComponent<PlayerController>()) pc->reborn();
}

void DeadDialog::NO() { leave(kShopScene); }

void DeadDialog::exitToMissions() { leave(kMissionSelectionScene); }

void DeadDialog::leave(int sceneIndex) {
    // Dying just after pressing pause would otherwise carry time scale 0 into the next scene,
    // where every transition waits forever.
    ModalDialogs::leaveAtFullSpeed(engine());
    gameObject().setActive(false);
    ModalDialogs::closed(gameObject());
    setSoundPause(engine(), false);
    KEY::isAllEnemyActive = true;
    engine().scenes().load(sceneIndex);
}

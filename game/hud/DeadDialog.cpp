#include "game/hud/DeadDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/player/PlayerController.h"
#include "game/state/ModalDialogs.h"

namespace {

void setText(engine::GameObject* o, const char* text) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::ui::Text>()) t->text = text;
}

void setActive(engine::GameObject& dialog, int child, bool on) {
    if (engine::GameObject* c = dialog.child(static_cast<size_t>(child))) c->setActive(on);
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
    ModalDialogs::hold(gameObject(), {.soundPause = true});
    gameObject().setActive(true);
    if (auto* f = fade.get()) f->setTrigger("ShowMenu");
}

void DeadDialog::hide() {
    gameObject().setActive(false);
    ModalDialogs::closed(gameObject());
    if (auto* f = fade.get()) f->setTrigger("HideMenu");
    // The controls and the pause button come back, unless a quest dialog still open under
    // this one keeps them until its own OK; the sound and the enemies wait for the reborn.
    ModalDialogs::giveControlsBackIfNoneOpen(scene());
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
    ModalDialogs::closeToLeave(gameObject(), engine());
    gameObject().setActive(false);
    engine().scenes().load(sceneIndex);
}

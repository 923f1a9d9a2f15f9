/*
 * Asks the quest dialog for its message on the first contact step with the player; isShow then
 * stays set until a player contact ends, so a held touch does not ask again.
 */
#include "game/missions/WallFlashLight.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/missions/QuestDialog.h"

void WallFlashLight::onContactStay(engine::Contact& contact) {
    if (!contact.otherObject().compareTag("Player")) return;
    if (isShow) return;
    isShow = true;
    if (engine::GameObject* dialog = questDialog.get())
        if (auto* q = dialog->getComponent<QuestDialog>())
            q->show("This way was closed. You need to find the flashlight to continue the mission.");
}

void WallFlashLight::onContactEnd(engine::Contact& contact) {
    if (!contact.otherObject().compareTag("Player")) return;
    isShow = false;
}

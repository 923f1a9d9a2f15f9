/*
 * Opens the door on the survivor's touch once no object named "key" can be found in the scene, and
 * until then answers each new touch with the locked message.
 */
#include "game/missions/Gate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/missions/QuestDialog.h"

void Gate::onContactBegin(engine::Contact& contact) {
    if (!contact.otherObject().compareTag("Player")) return;
    if (scene().find("key")) {
        if (auto* dialog = questDialog.get())
            dialog->show("The door is locked, you need to find the key to open the door.");
        return;
    }
    // Later touches must not fire the trigger again.
    if (isOpen) return;
    isOpen = true;
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setTrigger("OpenDoor");
}

/*
 * Announces the key and destroys its object when the survivor touches it; that removal is what
 * unlocks the gate, as no inventory flag is kept.
 */
#include "game/missions/KeyItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/missions/QuestDialog.h"

void KeyItem::onTriggerBegin(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* dialog = questDialog.get()) dialog->show("The key has been found. Now, you can open the door.");
    scene().destroy(gameObject());
}

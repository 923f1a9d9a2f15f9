/*
 * Times a pickup's stay from the moment it enters the scene. eat hides it, disables its collider
 * and starts a second timer beside the first.
 */
#include "game/world/ItemScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Blink.h"

void ItemScript::onStart() { startSequence(wait()); }

engine::Sequence ItemScript::wait() { return Blink::out(gameObject(), kLife); }

engine::Sequence ItemScript::waitDestroy() {
    co_await engine::wait(kTakenLinger);
    scene().destroy(gameObject());
}

bool ItemScript::eat() {
    if (eaten_) return false;
    eaten_ = true;
    if (auto* sr = gameObject().getComponent<engine::SpriteRenderer>()) sr->setSprite(nullptr);
    if (auto* col = gameObject().getComponent<engine::Collider>()) col->setEnabled(false);
    if (sound) sound->play();
    // Taken at 3 s it goes at 5 s; taken at 9.5 s, the blink-out removes it first, at 11 s.
    startSequence(waitDestroy());
    return true;
}

#include "game/world/ItemScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

void ItemScript::onStart() {}

bool ItemScript::eat() {
    if (eaten_) return false;
    eaten_ = true;
    if (auto* sr = gameObject().getComponent<engine::SpriteRenderer>()) sr->setSprite(nullptr);
    if (auto* col = gameObject().getComponent<engine::Collider>()) col->setEnabled(false);
    if (sound) sound->play();
    scene().destroy(gameObject(), 2.0f);
    return true;
}

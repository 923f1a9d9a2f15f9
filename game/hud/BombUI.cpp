/*
 * Polls the shared count, so code that changes it needs no link to this label.
 */
#include "game/hud/BombUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/state/KEY.h"

void BombUI::onPhysicsStep() {
    if (engine::GameObject* label = gameObject().child(0))
        if (auto* t = label->getComponent<engine::ui::Text>()) t->text = std::to_string(KEY::totalBomb);
}

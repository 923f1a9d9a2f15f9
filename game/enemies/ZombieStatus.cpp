/*
 * Copies the shared kill count into a label, looking up the child and its text afresh each time;
 * if either is missing, nothing is written.
 */
#include "game/enemies/ZombieStatus.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/state/KEY.h"

void ZombieStatus::onPhysicsStep() {
    if (engine::GameObject* label = gameObject().child(0))
        if (auto* text = label->getComponent<engine::ui::Text>())
            text->text = std::to_string(KEY::enemyKilledInCurrentMission);
}

/*
 * Schedules the bullet's destruction at its start, so one that hits nothing still disappears,
 * while a touch outside the pass-through layer removes it sooner.
 */
#include "game/player/BulletController.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void BulletController::onStart() { scene().destroy(gameObject(), kLifetime); }

void BulletController::onTriggerBegin(engine::Collider& other) {
    engine::GameObject& hit = other.gameObject();
    engine().log().write("bullte: " + hit.tag());
    if (hit.layer() != engine::Physics::kPassThroughLayer) scene().destroy(gameObject());
}

/*
 * Switches off the layer pairs that must not meet; pairs not named here are left as they were.
 */
#include "game/scenes/Layers.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

void configureLayers(engine::Engine& engine) {
    auto* physics = engine.find<engine::Physics>();
    if (!physics) return;
    physics->setLayerCollision(Layers::Bullet, Layers::Bullet, false);
    physics->setLayerCollision(Layers::Bullet, Layers::Player, false);
    physics->setLayerCollision(Layers::Bullet, Layers::Grenade, false);
    // The loop also reaches PlayerOnly itself, so two such zones do not meet either.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != Layers::Player) physics->setLayerCollision(Layers::PlayerOnly, layer, false);
}

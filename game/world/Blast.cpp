#include "game/world/Blast.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/state/ports/CameraShake.h"
#include "game/state/ports/Damageable.h"

namespace {

// What a blast reaches, by tag; how each takes it is its own (Damageable::blasted).
bool isTarget(const engine::GameObject& o) {
    for (const char* tag : {"Player", "enemy", "box", "explosive"})
        if (o.compareTag(tag)) return true;
    return false;
}

}  // namespace

void Blast::hit(engine::Scene& scene, engine::Vec2 centre, float radius, int damage) {
    auto* physics = scene.engine().find<engine::Physics>();
    if (!physics) return;
    // Hurting may destroy or disable what the query found: hold every collider by a
    // checked reference and skip any that went.
    std::vector<engine::ComponentRef<engine::Collider>> found;
    // Blasts reach bodies, not trigger areas: the boss's attack zone is no second boss, and
    // a pickup's or a zone's trigger has nothing to hurt.
    for (engine::Collider* c : physics->overlapCircle(centre, radius))
        if (!c->isTrigger()) found.emplace_back(c);
    for (auto& ref : found) {
        engine::Collider* c = ref.get();
        if (!c) continue;
        engine::GameObject& o = c->gameObject();
        if (!isTarget(o)) continue;
        if (o.compareTag("enemy")) scene.engine().log().write("Explosive zombie");
        if (auto* d = o.getComponent<Damageable>()) d->blasted(damage);
    }
}

void Blast::shakeCamera(engine::Component& owner) {
    engine::GameObject* camera = owner.scene().findWithTag(engine::Camera::kMainTag);
    if (!camera) return;
    if (auto* shaker = camera->getComponent<CameraShake>()) owner.startSequence(shaker->shake(kShakeSeconds));
}

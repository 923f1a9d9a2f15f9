/*
 * Supplies what the shared chase leaves to the ordinary zombie: solid contacts drive the attack,
 * and hurt() turns damage into blood, death, a drop and a counted kill. Unlike the boss, it rolls
 * for a drop only at death.
 */
#include "game/enemies/ZombieController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/Progress.h"
#include "game/world/DropPick.h"

namespace {

// Tint by starting health; other values leave the sprite as it is.
bool tintFor(int health, engine::Color& out) {
    switch (health) {
        case 4: out = {0, 1, 0, 1}; return true;
        case 3: out = engine::Color::white(); return true;
        case 2: out = engine::Color::red(); return true;
        default: return false;
    }
}

}  // namespace

void ZombieController::onStart() {
    startChase();
    engine::Color c;
    if (engine::GameObject* look = gameObject().child(0); look && tintFor(health, c))
        if (auto* sr = look->getComponent<engine::SpriteRenderer>()) sr->setColor(c);
}

// Reported for as long as the touch lasts, which is needed because chaseStep() clears isAttack on
// each step that has a player.
void ZombieController::onContactStay(engine::Contact& contact) { attack(contact.otherObject()); }

void ZombieController::onContactEnd(engine::Contact& contact) { stopAttack(contact.otherObject()); }

void ZombieController::hurt(int damage) {
    // Keeps a further hit from dropping and counting twice.
    if (isDead) return;
    health -= damage;
    engine::Random& random = engine().random();
    const engine::Vec2 here = gameObject().position();
    bleed(here);
    if (health > 0) return;
    isDead = true;
    bleedNear(here);
    scene().destroy(gameObject());
    // A negative index or an empty entry leaves nothing behind.
    if (int i = DropPick::index(random, items.size()); i >= 0 && items[i])
        scene().instantiate(*items[i], here, gameObject().rotation());
    Progress::awardKill(scene(), kExperience);
}

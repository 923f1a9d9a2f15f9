/*
 * Runs the boss's hits, drops and death on top of the chase it inherits. Trigger callbacks feed
 * attack() and stopAttack(), and bullets reach hurt() through takeBullet(). onStart() looks
 * everything up before it hides the object, because active() later only switches the boss and its
 * bar on.
 */
#include "game/enemies/BossController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Slider.h"
#include "game/state/Progress.h"
#include "game/state/ports/BossFinale.h"
#include "game/world/DropPick.h"

void BossController::onLoad() { health = max_health; }

void BossController::onStart() {
    startChase();
    updateHealthBar();
    healthBar->setActive(false);
    gameObject().setActive(false);
}

void BossController::active() {
    gameObject().setActive(true);
    healthBar->setActive(true);
}

void BossController::updateHealthBar() {
    engine::GameObject* bar = healthBar.get();
    if (!bar) return;
    if (auto* slider = bar->getComponentInChildren<engine::ui::Slider>()) {
        slider->setMaxValue(static_cast<float>(max_health));
        slider->setMinValue(0.0f);
        slider->setValueWithoutNotify(static_cast<float>(health));
    }
}

void BossController::onTriggerStay(engine::Collider& other) { attack(other.gameObject()); }

void BossController::onTriggerEnd(engine::Collider& other) { stopAttack(other.gameObject()); }

void BossController::hurt(int damage) {
    // Hits after the fatal one stop here, so the finale and the kill count run once.
    if (isDead) return;
    health -= damage;
    updateHealthBar();
    engine::Random& random = engine().random();
    engine::GameObject& self = gameObject();
    const engine::Vec2 here = self.position();
    if (bloodTemplate) {
        bleed(here);
        // An index below 0 or an empty entry drops nothing.
        if (int i = DropPick::index(random, items.size()); i >= 0 && items[i]) {
            const float a = random.range(0.0f, 1.0f);
            const float b = random.range(0.0f, 1.0f);
            scene().instantiate(*items[i], here + engine::Vec2{a, b}, self.rotation());
        }
    }
    // From 100 health, hits of 30 leave 70, 40 and 10 and return here; the fourth leaves -20 and
    // goes on to the death.
    if (health > 0) return;
    isDead = true;
    if (engine::GameObject* mc = scene().find("MissionController"))
        if (auto* finale = mc->getComponent<BossFinale>()) finale->complete();
    if (engine::GameObject* bar = healthBar.get()) scene().destroy(*bar);
    // The second splat of the fatal hit, after the one bleed() made above.
    bleedNear(here);
    scene().destroy(self);
    Progress::awardKill(scene(), kExperience);
}

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "game/state/ports/Damageable.h"

// An explosive fuel can. Bullets wear it down (each hit flashes it); at 0 it explodes once:
// burnt sprite, blast object, its own sound (heard through the dialogs' sound pause), no
// collider, a camera shake and a blast of `rangeExplosive` that sets off other cans 0.3 s
// later. The burnt can lies 30 s, then blinks out.
//
// The object needs a SpriteRenderer, a Collider and an AudioSource (the explosion sound).
class FuelCanScript final : public engine::Component, public Damageable {
public:
    int health = 3;                        // set to maxHealth before the first frame
    int maxHealth = 3;
    engine::TemplatePtr objectInsideBox;   // the blast object copied in; required
    engine::SpritePtr fuelCanExplosive;    // the burnt can; none shows nothing
    bool isExplosive = false;
    float rangeExplosive = 5.0f;           // world units
    int explosiveDamage = 5;               // to zombies, the boss and crates

    // What another blast deals, 0.3 s after it, whatever that blast's own damage.
    static constexpr int kChainDamage = 5;
    static constexpr float kChainDelay = 0.3f;
    static constexpr float kBurntLie = 30.0f;

    void onLoad() override;
    void onStart() override;
    void onTriggerBegin(engine::Collider& other) override;

    void hurt(int _damage) override;
    // Another blast, whatever its damage, sets the can off later: explosive().
    void blasted(int damage) override;
    // Sets the can off as another blast does: kChainDamage after kChainDelay.
    void explosive();
    // The blast around the can.
    void damage();

private:
    engine::Sequence _damage();
};

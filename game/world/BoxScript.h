#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "game/state/ports/Damageable.h"

// A supply crate. Bullets (each hit flashes it) and blasts wear it down; at 0 it breaks
// once: the break sound, one entry of `items` copied where it stood (entry 1 when
// `isEmpty`, else the drop pick), and the crate is gone at the end of the frame.
class BoxScript final : public engine::Component, public Damageable {
public:
    int health = 2;
    bool isEmpty = false;                    // always releases entry 1
    std::vector<engine::TemplatePtr> items;  // drop table
    // The break sound. It must live outside the crate, which is gone at the end of the frame.
    engine::ComponentRef<engine::AudioSource> audioUnbox;
    bool isDamage = false;                   // broken

    void onTriggerBegin(engine::Collider& other) override;

    // A table too short for its rule (empty, or under two entries when `isEmpty`) releases
    // nothing; the crate still breaks.
    void hurt(int damage) override;
};

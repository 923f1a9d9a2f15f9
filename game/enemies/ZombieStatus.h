#pragma once

#include "engine/core/Component.h"

// The kill readout: the label on child 0 shows KEY::enemyKilledInCurrentMission, rewritten
// every physics step.
class ZombieStatus final : public engine::Component {
public:
    void onPhysicsStep() override;
};

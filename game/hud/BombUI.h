#pragma once

#include "engine/core/Component.h"

// The grenade readout: KEY::totalBomb on the text label of child 0, looked up and rewritten
// every physics step.
class BombUI final : public engine::Component {
public:
    void onPhysicsStep() override;
};

#pragma once

#include "engine/core/Component.h"

// Something an explosion leaves on the ground: lies 30 s, then blinks out.
class AutoDestroyObj final : public engine::Component {
public:
    static constexpr float kLie = 30.0f;
    void onStart() override;
};

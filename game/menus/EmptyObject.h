#pragma once

#include "engine/core/Component.h"

// A scene object that removes itself one second of game time after its scene starts.
class EmptyObject final : public engine::Component {
public:
    void onStart() override;
};

#pragma once

#include "engine/core/Component.h"

// On the gun-change button: shown for the whole mission only if a second gun is owned when it
// starts; a gun bought later in the same scene does not bring it back.
class ChangeGunButton final : public engine::Component {
public:
    void onStart() override;
};

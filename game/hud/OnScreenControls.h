#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Input;
}

class Gun;
class PlayerController;

// The on-screen controls' keyboard, mouse and gamepad side: on a desktop the fire, gun-change
// and grenade keys do what the three buttons do, and a left click on the play field fires.
// It lives on the controls' own object, so when a dialog hides the controls the keys stop with
// them. The keys are InputBindings' actions.
class OnScreenControls final : public engine::Component {
public:
    engine::ComponentRef<Gun> gun;
    engine::ComponentRef<PlayerController> player;
    // Shown on a desktop only: which keys do what.
    engine::ComponentRef<engine::ui::Text> helpLine;

    void onEnable() override;
    void onFrame() override;

private:
    bool triggerPressed(int axis) const;
    int bindingsShown_ = -1;  // InputBindings::changes() when the help line was written
    bool clickedField(const engine::Input& input) const;
};

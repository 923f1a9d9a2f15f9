#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PointerAim.h"

// The mouse's crosshair in a mission on a desktop: drawn at the pointer while it is over the
// play field, with the system's cursor hidden there; over the interface (the HUD's buttons, a
// dialog) the cursor comes back and the crosshair goes. Faint while the mouse does not aim
// (the keys or a stick turn the survivor then). Nothing on a handheld.
class Crosshair final : public engine::Component {
public:
    static constexpr float kFaint = 0.35f;

    engine::ComponentRef<engine::ui::Canvas> canvas;  // the HUD's, for its scale
    engine::ComponentRef<engine::ui::RectTransform> mark;

    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;

private:
    PointerAim aim_;
};

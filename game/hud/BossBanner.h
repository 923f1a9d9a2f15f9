#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"

class HudLayout;

// The objective panel of the boss mission once the boss is out: while the boss's health bar
// shows (under the panel), the panel names the boss instead of the first stage's objective,
// whose label keeps its text underneath, unchanged. The kill counter beside it stays.
class BossBanner final : public engine::Component {
public:
    static inline const std::string kBossName = "ZOMBIE BOSS";

    engine::ComponentRef<engine::ui::Text> objective;  // the mission's own label
    engine::ComponentRef<engine::ui::Text> bossName;
    engine::ComponentRef<HudLayout> layout;            // knows the boss's bar

    void onLateFrame() override;

    bool namesTheBoss() const { return naming_; }

private:
    bool naming_ = false;
};

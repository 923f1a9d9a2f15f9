#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/Guns.h"

// Steps the survivor's feet in time with the ground it covers, with the gun in hand. Movement
// sets no animation trigger, so the walk is kept out of the animation state machine: its idle
// state shows nothing of its own, and its shot frames still win because the state machine
// poses the sprite after every frame hook.
class WalkAnimation final : public engine::Component {
public:
    // Per gun (0 pistol, 1 shotgun, 2 rifle): the standing sprite and the walk frames.
    engine::SpritePtr standing[kGunCount];
    std::vector<engine::SpritePtr> walking[kGunCount];
    float stride = 0.3f;  // world units covered per walk frame

    void onLoad() override;
    void onFrame() override;

private:
    static constexpr float kStandAfter = 0.06f;  // seconds without movement
    engine::SpriteRenderer* renderer_ = nullptr;
    float stillFor_ = kStandAfter;
    engine::Vec2 last_;
    float travelled_ = 0.0f;
};

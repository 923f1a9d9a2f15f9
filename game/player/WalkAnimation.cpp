#include "game/player/WalkAnimation.h"

#include "engine/core/Engine.h"
#include "game/state/Guns.h"

void WalkAnimation::onLoad() {
    renderer_ = gameObject().getComponent<engine::SpriteRenderer>();
    last_ = gameObject().position();
}

void WalkAnimation::onFrame() {
    const engine::Vec2 now = gameObject().position();
    const float moved = engine::Vec2::distance(now, last_);
    last_ = now;
    // A dead survivor lies still; after the game over it stays out of sight.
    if (!renderer_ || KEY::hp <= 0) return;
    const int gun = gunSpec(KEY::GUN) ? KEY::GUN : 0;
    // Below a slow shuffle the survivor stands. Frames come faster than physics steps, so some
    // frames see no movement at all: only a pause longer than a step or two counts as standing.
    const float dt = engine().time().deltaTime();
    if (dt > 0.0f && moved / dt > 0.5f)
        stillFor_ = 0.0f;
    else
        stillFor_ += dt;
    const bool walking = stillFor_ < kStandAfter && travelled_ + moved > 0.0f && !this->walking[gun].empty();
    if (!walking) {
        travelled_ = 0.0f;
        if (standing[gun]) renderer_->setSprite(standing[gun]);
        return;
    }
    travelled_ += moved;
    const auto& frames = this->walking[gun];
    renderer_->setSprite(frames[static_cast<size_t>(travelled_ / stride) % frames.size()]);
}

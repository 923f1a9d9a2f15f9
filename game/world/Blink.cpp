/*
 * Blinks an object's sprite red in coroutines that alternate a tint with a wait. One variant marks
 * a hit, the other ends an object's stay by destroying it.
 */
#include "game/world/Blink.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Looked up afresh at each tint, so without a renderer the timing still runs.
void tint(engine::GameObject& object, engine::Color c) {
    if (auto* sr = object.getComponent<engine::SpriteRenderer>()) sr->setColor(c);
}

}  // namespace

engine::Sequence Blink::out(engine::GameObject& object, float lead) {
    co_await engine::wait(lead);
    for (int i = 0; i < kBlinks; ++i) {
        tint(object, engine::Color::red());
        co_await engine::wait(kHalf);
        tint(object, engine::Color::white());
        co_await engine::wait(kHalf);
    }
    object.scene().destroy(object);
}

engine::Sequence Blink::flash(engine::GameObject& object) {
    tint(object, engine::Color::red());
    co_await engine::wait(kHalf);
    tint(object, engine::Color::white());
    co_await engine::wait(kHalf);
}

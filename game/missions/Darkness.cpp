#include "game/missions/Darkness.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void Darkness::onLateFrame() {
    engine::GameObject* player = scene().findWithTag("Player");
    const bool lit = player && player->child(1) && player->child(1)->activeSelf();
    const float radius = lit ? litRadius : unlitRadius;
    const engine::Vec2 at = player ? player->position() : engine::Vec2{1e9f, 1e9f};
    for (auto& ref : cells) {
        engine::SpriteRenderer* cell = ref.get();
        if (!cell) continue;
        const engine::Vec2 p = cell->gameObject().position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        // Clear inside the radius, full shadow a radius and a half out, smooth between.
        const float t = std::clamp((d - radius) / (radius * 0.5f + 0.5f), 0.0f, 1.0f);
        cell->setColor({0.0f, 0.0f, 0.02f, shade * t * t * (3 - 2 * t)});
    }
}

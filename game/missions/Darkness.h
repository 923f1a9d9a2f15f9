#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/SpriteRenderer.h"

// A dark area of a mission, drawn over everything in it as cells of shadow. Around the
// survivor the shadow thins: a step or two without a light, a wide circle once the
// survivor's flashlight (child 1 of the object tagged "Player") is on.
class Darkness final : public engine::Component {
public:
    // The shadow cells, made by the scene; each is faded by its distance from the survivor.
    std::vector<engine::ComponentRef<engine::SpriteRenderer>> cells;
    float shade = 0.86f;      // alpha of the shadow far from the survivor
    float unlitRadius = 1.6f;  // world units seen around the survivor without a light
    float litRadius = 4.5f;    // with the flashlight on

    void onLateFrame() override;
};

#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/Texture.h"

// A dark area of a mission, drawn over everything in it: a shadow over the whole rectangle
// with a soft round opening around the survivor, a small one without a light, a wide one once
// the survivor's flashlight (child 1 of the object tagged "Player") is on. The opening's edge
// fades smoothly, pixel by pixel, rather than in steps of a tile.
class Darkness final : public engine::Drawable {
public:
    engine::Vec2 size{1.0f, 1.0f};  // world units, centred on the object
    float shade = 0.86f;             // alpha of the shadow far from the survivor
    float unlitRadius = 1.6f;        // world units seen clearly around the survivor without a light
    float litRadius = 4.5f;          // with the flashlight on

    void onLateFrame() override;
    void draw(engine::Renderer& renderer) override;

    // How dark the shadow is at `distance` world units from the survivor, 0 (clear) to
    // `shade`: clear within the radius, full a radius and a half beyond, smooth between.
    float alphaAt(float distance) const;
    float radius() const { return lit_ ? litRadius : unlitRadius; }
    // Where the shadow reaches full strength.
    float outerRadius() const { return radius() * 1.5f + 0.5f; }

private:
    engine::Vec2 survivor_{1e9f, 1e9f};
    bool lit_ = false;
};

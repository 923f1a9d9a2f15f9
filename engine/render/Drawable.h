#pragma once

#include "engine/core/Component.h"

namespace engine {

class Renderer;

// A component the renderer draws in world space, once a frame while it is active and
// enabled. Lower sorting layers draw first (underneath); within a layer, lower orders first;
// ties keep creation order.
class Drawable : public Component {
public:
    // The renderer finds drawables on the scene's roll, not by walking the scene.
    Drawable() { keepOnRoll<Drawable>(); }

    int sortingLayer = 0;
    int sortingOrder = 0;

    // Called from Renderer::render(). Draw only; changing the scene here is not allowed.
    virtual void draw(Renderer& renderer) = 0;
};

}  // namespace engine

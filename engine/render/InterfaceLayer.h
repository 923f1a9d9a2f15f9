#pragma once

#include <cstdint>

#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

// A drawing surface of its own for the interface, shown over the world's output at a finer
// pixel density. Where filling pixels is what a frame costs (a browser drawing WebGL in
// software on a phone-sized screen of three device pixels per CSS pixel), the world fills a
// coarser output that the page scales up, while text and buttons keep every device pixel.
//
// With a layer set, the renderer's screen space is the layer's pixels: the interface, the
// overlay and every caller of outputSize() see the fine size, and the world is scaled down
// into its own output.
class InterfaceLayer {
public:
    // One corner of a quad: layer pixels, texture coordinates (0 to 1) and the tint.
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };

    virtual ~InterfaceLayer() = default;
    // Pixels of the layer now (it follows the size of what shows it).
    virtual Vec2 size() = 0;
    // Starts a frame: the layer is cleared to transparent.
    virtual void beginFrame() = 0;
    // A quad of `texture` with corners in the order top-left, top-right, bottom-right,
    // bottom-left, drawn over what this frame drew before it (straight alpha blending).
    virtual void drawQuad(const Texture& texture, const Vertex (&corners)[4]) = 0;
    // Shows the frame's quads.
    virtual void endFrame() = 0;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/render/InterfaceLayer.h"

namespace engine {

// The interface layer of a web page (Emscripten): the page's canvas element `elementId`,
// laid over the game's canvas, drawn with WebGL of its own at every device pixel. Null when
// the page has no such element or no WebGL for it, and on every other platform.
std::unique_ptr<InterfaceLayer> openPageCanvasLayer(const std::string& elementId);

}  // namespace engine

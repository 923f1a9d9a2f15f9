#pragma once

#include <string>

#include "engine/render/Image.h"

namespace content {

// Writes an RGBA image as PNG. False with `error` naming the file when it cannot.
bool writePng(const std::string& path, const engine::Image& image, std::string& error);

}  // namespace content

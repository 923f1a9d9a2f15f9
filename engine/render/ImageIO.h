#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

// Writes `image` as a PNG file. False with `error` naming the file when it cannot.
bool savePng(const Image& image, const std::string& path, std::string& error);
// Reads a PNG (or any picture SDL_image reads) into RGBA. False with `error` naming the file.
bool loadImage(const std::string& path, Image& image, std::string& error);

}  // namespace engine

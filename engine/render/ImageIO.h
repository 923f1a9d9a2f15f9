#pragma once

#include <string>

#include "engine/render/Bitmap.h"

struct SDL_Surface;

namespace engine {

// The pixels of an SDL surface of any format as RGBA; empty when it cannot be converted.
// The surface stays the caller's.
Bitmap imageFromSurface(SDL_Surface* surface);

// Writes `image` as a PNG file. False with `error` naming the file when it cannot.
bool savePng(const Bitmap& image, const std::string& path, std::string& error);
// Reads a PNG (or any picture SDL_image reads) into RGBA. False with `error` naming the file.
bool loadImage(const std::string& path, Bitmap& image, std::string& error);

}  // namespace engine

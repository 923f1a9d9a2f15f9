/*
 * Wraps the caller's pixels in a temporary SDL surface, without copying them, and has SDL_image
 * encode that to disk; a failure at any step becomes a message that starts with the path.
 */
#include "game/content/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

namespace content {

bool writePng(const std::string& path, const engine::Image& image, std::string& error) {
    if (image.empty()) {
        error = path + ": nothing to write (empty image)";
        return false;
    }
    // RGBA bytes in memory order, whatever the machine's byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = path + ": cannot write PNG: " + IMG_GetError();
    // Releases only the surface's own header: SDL does not free pixels it was lent, so they stay
    // with the image.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace content

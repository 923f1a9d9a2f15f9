/*
 * Moves pictures between Bitmap, SDL surfaces and image files. Loading decodes a file to a surface
 * and copies it into a Bitmap through imageFromSurface; saving wraps a Bitmap in a surface,
 * encodes PNG bytes into a string, and writes that string in one go. Failures come back as false
 * with a message, and each surface made here is freed on every path.
 */
#include "engine/render/ImageIO.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <string>

#include "engine/core/OutputFile.h"

namespace engine {

bool savePng(const Bitmap& image, const std::string& path, std::string& error) {
    if (image.empty()) {
        error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    // The surface borrows the Bitmap's pixels without copying them, so `image` must outlive it.
    // Rows are tightly packed, hence a pitch of width * 4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    // Encoded in memory and written by OutputFile: SDL_image does not look at whether the
    // file's close succeeded, so a full disk would leave an empty file and report success.
    std::string png;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        SDL_FreeSurface(s);
        error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    // The callbacks are plain C function pointers and cannot capture, so the string travels in the
    // stream's user data. `png` must outlive the sink.
    sink->hidden.unknown.data1 = &png;
    sink->size = [](SDL_RWops* rw) -> Sint64 { return static_cast<std::string*>(rw->hidden.unknown.data1)->size(); };
    sink->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        auto size = static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
        // Bytes are only appended, so the position is always the end. Asking for it (offset 0 from
        // the current place or the end) gives the size; any real move, even to the start, is an
        // error.
        return offset == 0 && whence != RW_SEEK_SET ? size : SDL_SetError("an encoder sink cannot seek");
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * n);
        // SDL counts objects, not bytes; fewer than `n` would mean a failed write.
        return n;
    };
    sink->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    // With freedst set, the encoder calls close, which frees the sink but leaves `png` intact for
    // the write below.
    int rc = IMG_SavePNG_RW(s, sink, /*freedst=*/1);
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return OutputFile::writeWhole(path, png, error);
}

Bitmap imageFromSurface(SDL_Surface* surface) {
    Bitmap image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return image;
    image = Bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be wider than its pixels, while a Bitmap has
    // no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.at(0, y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool loadImage(const std::string& path, Bitmap& image, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = "cannot read the picture " + path + ": " + IMG_GetError();
        return false;
    }
    image = imageFromSurface(loaded);
    SDL_FreeSurface(loaded);
    // Empty here means the file decoded but its conversion to RGBA failed or it had no pixels.
    if (image.empty()) {
        error = "cannot read the picture " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

// A picture the renderer can draw: pixels kept in memory and uploaded to the drawing device
// the first time a renderer draws it. Building one needs no renderer (and no window), so
// scenes and generated art are made the same way headless and in a window.
//
// Textures never change once made; make a new one for new pixels (a new text, say).
class Texture final {
public:
    // `smooth`: filtered when scaled (sprites); off keeps hard pixel edges (tiles, whose
    // neighbours in the tileset would otherwise bleed in).
    explicit Texture(Bitmap image, std::string name = {}, bool smooth = true);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Bitmap& image() const { return image_; }
    const std::string& name() const { return name_; }
    // Unique for the whole run; the renderer keys its uploads by it.
    uint64_t id() const { return id_; }
    bool smooth() const { return smooth_; }

private:
    Bitmap image_;
    std::string name_;
    uint64_t id_;
    bool smooth_;
};

using TexturePtr = std::shared_ptr<const Texture>;

// Shorthand for std::make_shared<const Texture>.
TexturePtr makeTexture(Bitmap image, std::string name = {}, bool smooth = true);

}  // namespace engine

/*
 * Creates textures, each taking the next id from an atomic counter, so textures made on different
 * threads still get distinct ids.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(Bitmap image, std::string name, bool smooth)
    : image_(std::move(image)), name_(std::move(name)), id_(nextTextureId++), smooth_(smooth) {}

TexturePtr makeTexture(Bitmap image, std::string name, bool smooth) {
    return std::make_shared<const Texture>(std::move(image), std::move(name), smooth);
}

}  // namespace engine

#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A font that cannot be opened (a missing or broken file). The message names the path.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fonts opened once per (file, pixel size) and text turned into textures. Needs no window:
// the texture is made in memory and uploaded when first drawn.
class FontCache final {
public:
    static constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // The font at `path`, `pixelSize` pixels high. Throws FontError naming the path when the
    // file cannot be opened.
    TTF_Font* font(const std::string& path, int pixelSize);

    // `utf8` drawn in white on transparent (tint it when drawing), one texture. Lines break
    // at '\n', and at spaces to stay within `wrapWidth` pixels when it is above 0. Empty text
    // gives nullptr. Throws FontError as font() does.
    TexturePtr renderText(const std::string& utf8, const std::string& path, int pixelSize, int wrapWidth = 0);

    // Size in pixels of one line of `utf8`.
    Vec2 measure(const std::string& utf8, const std::string& path, int pixelSize);
    // Distance between two lines' baselines.
    int lineHeight(const std::string& path, int pixelSize);

private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine

#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A font that cannot be found or opened (a missing or broken file). The message names the
// font and where it was looked for.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fonts opened once per (file, pixel size) and text turned into textures. Needs no window:
// the texture is made in memory and uploaded when first drawn.
//
// A font is named by its file name ("DejaVuSans.ttf"), found in the font directories: those
// added with addFontDirectory (first added, first searched), then `assets/fonts` beside the
// executable (the browser build's packed files sit there), then the source tree's
// `assets/fonts`. A name holding a '/' is a path and is used as it is.
class FontCache final {
public:
    // Shipped in assets/fonts with their licence.
    static constexpr const char* kSans = "DejaVuSans.ttf";
    static constexpr const char* kSansBold = "DejaVuSans-Bold.ttf";

    // Searched before the built-in places, for every cache.
    static void addFontDirectory(const std::string& directory);
    // The file a font name stands for; throws FontError naming every place looked in.
    static std::string findFont(const std::string& name);

    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // The font `name` (or at `name`, a path), `pixelSize` pixels high. Throws FontError
    // naming it when it cannot be found or opened.
    TTF_Font* font(const std::string& name, int pixelSize);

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

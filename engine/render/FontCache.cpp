/*
 * Finds font files, keeps each opened font for reuse, and turns text into textures or measures it.
 * A name goes through findFont to a path, font() opens that path once per size, and the text calls
 * all get their font from there. Added directories are shared by the whole process, while opened
 * fonts belong to one cache and close with it.
 */
#include "engine/render/FontCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <vector>

#include "engine/render/ImageIO.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a directory can be added even during static
// initialization elsewhere.
std::vector<std::string>& addedDirectories() {
    static std::vector<std::string> dirs;
    return dirs;
}

// Built anew on each search, so a directory added later still counts. The order here is the search
// order.
std::vector<std::string> fontDirectories() {
    std::vector<std::string> dirs = addedDirectories();
    if (char* base = SDL_GetBasePath()) {
        // SDL's base path already ends in a separator, and the returned string has to be released
        // with SDL_free.
        dirs.push_back(std::string(base) + "assets/fonts");
        SDL_free(base);
    }
#ifdef ENGINE_SOURCE_FONT_DIR
    dirs.push_back(ENGINE_SOURCE_FONT_DIR);
#endif
    return dirs;
}

}  // namespace

void FontCache::addFontDirectory(const std::string& directory) { addedDirectories().push_back(directory); }

std::string FontCache::findFont(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    std::string tried;
    std::error_code ec;
    for (const std::string& dir : fontDirectories()) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        // With `ec` passed, an unreadable or missing path gives false instead of throwing, and the
        // search moves on.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
        tried += (tried.empty() ? "" : ", ") + dir;
    }
    throw FontError("cannot find the font " + name + " in " + (tried.empty() ? "any font directory" : tried));
}

// TTF_Init counts its callers, so several caches (a test's and the renderer's) can live.
FontCache::FontCache() { TTF_Init(); }

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit, which may shut the library down.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

TTF_Font* FontCache::font(const std::string& name, int pixelSize) {
    // Clamped before the key is made, so sizes 0 and -3 share the entry for size 1.
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(name, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string path = findFont(name);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        std::string why = TTF_GetError();
        throw FontError("cannot open the font " + path + (why.empty() ? "" : ": " + why));
    }
    // Only opened fonts are stored, so a name that failed is looked up again next time.
    fonts_.emplace(key, f);
    return f;
}

TexturePtr FontCache::renderText(const std::string& utf8, const std::string& path, int pixelSize, int wrapWidth) {
    // Fetched before the empty check, so a bad font name throws even when there is no text.
    TTF_Font* f = font(path, pixelSize);
    if (utf8.empty()) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // The wrapped call also breaks at '\n' when the width is 0.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    if (!s) return nullptr;
    Bitmap image = imageFromSurface(s);
    SDL_FreeSurface(s);
    if (image.empty()) return nullptr;
    return makeTexture(std::move(image), utf8);
}

Vec2 FontCache::measure(const std::string& utf8, const std::string& path, int pixelSize) {
    TTF_Font* f = font(path, pixelSize);
    int w = 0, h = 0;
    // Empty text has no width but still takes up a line's height.
    if (utf8.empty()) return {0.0f, static_cast<float>(TTF_FontHeight(f))};
    TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int FontCache::lineHeight(const std::string& path, int pixelSize) { return TTF_FontLineSkip(font(path, pixelSize)); }

}  // namespace engine

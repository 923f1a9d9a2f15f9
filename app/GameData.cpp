/*
 * Locates the folder of the game's files and checks it; main stops on a non-empty answer before
 * the level loader and fonts get the folder.
 */
#include "app/GameData.h"

#include <SDL2/SDL.h>

#include <filesystem>

namespace fs = std::filesystem;

std::string gameDataDirectory() {
#ifdef DEADTOWN_DATA_BESIDE_EXECUTABLE
    // SDL follows /proc/self/exe, so a symlink on PATH still leads to the real folder.
    std::string base = ".";
    // SDL hands over a string that must be freed with SDL_free; on null the working directory
    // serves as base.
    if (char* found = SDL_GetBasePath()) {
        base = found;
        SDL_free(found);
    }
    return (fs::path(base) / DEADTOWN_DATA_BESIDE_EXECUTABLE).lexically_normal().string();
#else
    return DEADTOWN_ASSET_DIR;
#endif
}

std::string missingGameData(const std::string& directory) {
    std::error_code ec;
    for (const char* needed : {"levels/mission1.tmj", "fonts/DejaVuSans.ttf"}) {
        const fs::path file = fs::path(directory) / needed;
        if (!fs::is_regular_file(file, ec)) return "the game's data is missing: no " + file.string();
    }
    return {};
}

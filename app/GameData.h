#pragma once

#include <string>

// The game's own read-only files (levels/ and fonts/) for this executable. The installed
// program finds them beside itself, in share/games/deadtown next to the folder it runs from
// (/usr/games/deadtown reads /usr/share/games/deadtown), so an unpacked copy anywhere works;
// a build run from its tree reads the source's assets.
std::string gameDataDirectory();

// Empty when `directory` holds what the game reads, else a sentence naming what is missing.
std::string missingGameData(const std::string& directory);

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

// What the player or a script asked for on the command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> scene;
    // A map of the player's own to play as a mission (watched: a save restarts it).
    std::string mapPath;
    // Maps chosen from the maps folder restart when saved, as --map's do.
    bool watch = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string reportPath;
    bool verbose = false;
    // Print how long each step of the start took.
    bool timings = false;
    // The autoplayer plays instead of a person.
    bool autoplay = false;
    bool autoplayEndless = false;  // "--autoplay endless": then the endless night
    std::string autoplayBot = "stick";  // stick, keys or mouse
    int loops = 1;              // whole games the autoplayer plays, a new seed each (endless: runs)
    int autoplayGameOver = 0;   // 1 to 4: the autoplayer loses that mission on purpose
    std::string shotsDir;       // a picture of each scene visited goes here
    engine::PlatformOptions platform;
    bool sizeGiven = false;     // --size was on the command line
};

// Parses argv. On a bad flag or value returns nullopt and fills `error` with a message that
// names the flag.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);

// The text printed by --help.
std::string usageText();

// The text printed by --version: the program's name and version.
std::string versionText();

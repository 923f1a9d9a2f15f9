#pragma once

// A name in the temporary folder that no other test program uses at the same moment: suites
// of several builds (and several checkouts) run side by side on one machine, and a fixed
// name lets one run delete or overwrite the file another is about to read.
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path privateTempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("deadtown-" + std::to_string(::getpid()) + "-" + name);
}

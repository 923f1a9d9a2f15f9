#pragma once

#include <string>

// The endless night chosen in the menus, carried through the shop to the run's scene.
// Mission selection clears it when a mission is chosen.
struct EndlessRun {
    EndlessRun() = delete;

    static inline bool chosen = false;
    static inline std::string mapPath;  // the map file the run plays on
};

#pragma once

#include <string>
#include <vector>

// The maps a player keeps in the folder "maps" of the data directory (the store's directory:
// --data-dir moves both), listed in mission selection after the four missions.
class MapFolder {
public:
    MapFolder() = delete;

    struct Map {
        std::string path;                 // the file
        std::string name;                 // its "name" property, else the file name
        std::vector<std::string> errors;  // why it cannot be played; empty when it can
        int spawns = 0;                   // its spawn objects: with one, the endless night plays on it
    };

    // Where the maps are looked for: DIR/maps. Unset, there is no folder (tests, the browser).
    static void setDataDirectory(const std::string& dir);
    static std::string folder();

    // Every .tmj file of the folder in file-name order, each read and checked as a mission
    // would read it. Empty when there is no folder.
    static std::vector<Map> list();
};

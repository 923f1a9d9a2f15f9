/*
 * Scans the maps folder under a process-wide data directory and loads each map file it finds, so
 * that broken maps are listed with their errors instead of being dropped.
 */
#include "game/scenes/MapFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "game/scenes/LevelLoader.h"

namespace {

std::string& dataDirectory() {
    static std::string dir;
    return dir;
}

}  // namespace

void MapFolder::setDataDirectory(const std::string& dir) { dataDirectory() = dir; }

std::string MapFolder::folder() { return dataDirectory().empty() ? std::string() : dataDirectory() + "/maps"; }

std::vector<MapFolder::Map> MapFolder::list() {
    std::vector<Map> out;
    const std::string dir = folder();
    if (dir.empty()) return out;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A missing folder sets ec and gives an empty list, not an exception. Each successful
    // increment clears ec, so a file whose check fails is only left out.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tmj" && it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        Map m;
        m.path = f.string();
        auto map = LevelLoader::read(m.path, m.errors);
        m.name = map ? LevelLoader::displayName(*map) : f.stem().string();
        if (map)
            for (const auto& l : map->layers)
                for (const auto& o : l.objects) m.spawns += o.type == "spawn";
        out.push_back(std::move(m));
    }
    return out;
}

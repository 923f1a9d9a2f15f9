#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
class TiledObjectBuild;
}

// Drop lists written in a map: pickup tags separated by commas ("money, restore_hp, snow").
class MapDrops {
public:
    MapDrops() = delete;

    // The pickup templates the property `name` lists (none when absent); an unknown tag is
    // an error on the build.
    static std::vector<engine::TemplatePtr> parse(engine::TiledObjectBuild& build, const std::string& name);
    // The pickup tags a map may name.
    static const std::vector<std::string>& tags();
};

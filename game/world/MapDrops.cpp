/*
 * Splits a map's comma-separated property into trimmed tags and turns the known ones into pickup
 * templates. Bad entries are reported and skipped, so the rest still load.
 */
#include "game/world/MapDrops.h"

#include <algorithm>

#include "engine/tiled/TiledObjectBuilder.h"
#include "game/world/WorldTemplates.h"

const std::vector<std::string>& MapDrops::tags() {
    static const std::vector<std::string> t = {"money", "restore_hp", "restore_ammo", "snow", "bomb_item"};
    return t;
}

std::vector<engine::TemplatePtr> MapDrops::parse(engine::TiledObjectBuild& b, const std::string& name) {
    std::vector<engine::TemplatePtr> out;
    const std::string list = b.text(name);
    size_t start = 0;
    // With <=, the empty piece after a final comma is still visited; the loop then ends because
    // start passes the size.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string tag = list.substr(start, end - start);
        tag.erase(0, tag.find_first_not_of(" \t"));
        // For a blank piece find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves the
        // tag empty.
        tag.erase(tag.find_last_not_of(" \t") + 1);
        if (!tag.empty()) {
            if (std::find(tags().begin(), tags().end(), tag) == tags().end())
                b.error("property \"" + name + "\" names \"" + tag +
                        "\", which is no pickup (money, restore_hp, restore_ammo, snow, bomb_item)");
            else
                out.push_back(templates::pickup(tag));
        } else if (end < list.size()) {
            // "money,,snow" is an error, but "money," is accepted, since its empty piece ends at
            // the list's end.
            b.error("property \"" + name + "\" has an empty entry");
        }
        start = end + 1;
    }
    return out;
}

// The key a map of the player's own keeps its stars under: the file name is outside input,
// so no name may reach another map's key or one of the game's.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <set>
#include <string>

#include "game/state/CustomMap.h"

namespace {

TEST(CustomMapKey, EveryFileNameGetsAKeyOfItsOwnThatNoGameKeyCanBe) {
    struct Case {
        std::string file, key;
    };
    const Case cases[] = {
        {"town.tmj", "map:town.tmj"},
        {"/home/me/.local/share/deadtown/maps/town.tmj", "map:town.tmj"},  // the folder is dropped
        {"my town.tmj", "map:my%20town.tmj"},
        {"my%20town.tmj", "map:my%2520town.tmj"},  // not the same map as the one above
        {"my_town.tmj", "map:my_town.tmj"},
        {"STAR_MISSION_1", "map:STAR_MISSION_1"},
        {"café.tmj", "map:caf%C3%A9.tmj"},
        {"a'; DROP TABLE prefs;--.tmj", "map:a%27%3B%20DROP%20TABLE%20prefs%3B--.tmj"},
        {"tab\there:.tmj", "map:tab%09here%3A.tmj"},
    };
    std::set<std::string> keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string key = CustomMap::starKey(c.file);
        EXPECT_EQ(key, c.key);
        // The game's keys are capitals, digits and '_': a lower-case prefix can never be one.
        EXPECT_EQ(key.rfind("map:", 0), 0u);
        for (char ch : key.substr(4))
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || std::string("._-%").find(ch) != std::string::npos)
                << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), std::size(cases) - 1) << "only the two spellings of town.tmj share a key";
}

}  // namespace

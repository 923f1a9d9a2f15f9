// Loads mission maps as the game does and prints every error, for map authors and CI:
//   check_level assets/levels/*.tmj
// A map named missionN.tmj is held to mission N's rules as well. Exits with 1 when any map
// has an error, 2 on a usage error.
//   check_level --classes
// prints the object classes a map may use and their properties, from the game's own class
// registry, as the Markdown table the README shows.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PrefStore.h"
#include "game/endless/SpawnReach.h"
#include "game/scenes/EndlessScene.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MissionScaffold.h"
#include "game/state/InputBindings.h"
#include "game/state/SceneIndex.h"

namespace {

// Builds the map into a headless scene, as a mission scene would, to catch what only
// building shows.
bool buildHeadless(const engine::TiledMap& map, std::vector<std::string>& errors) {
    engine::Engine engine;
    engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    engine::PlatformServices services;
    std::string error;
    if (!services.create(engine, engine::PlatformOptions{}, nullptr, false, error)) {
        errors.push_back("check_level: cannot start the engine: " + error);
        return false;
    }
    InputBindings::declare(*services.input());
    bool ok = true;
    engine.scenes().add(3, [&](engine::Scene& s) {
        MissionScaffold::build(s);
        ok = LevelLoader::build(s, map, errors);
    });
    engine.loadSceneNow(3);
    engine.frame(1.0 / 60.0);
    if (ok && EndlessScene::spawnCount(map) > 0) {
        // Built once more as the endless night builds it (no gates, its crates), every spawn
        // point must lead a zombie and the boss to the survivor.
        engine.scenes().add(SceneIndex::EndlessNight, [&](engine::Scene& s) {
            ok = EndlessScene::buildFromMap(s, map, "check", errors);
        });
        engine.loadSceneNow(SceneIndex::EndlessNight);
        engine.frame(1.0 / 60.0);
        if (ok) SpawnReach::check(engine.scene(), map, errors);
    }
    return ok;
}

// One property as a map maker reads it: `health` (int, at least 1, required).
std::string describe(const engine::TiledPropertyRule& p) {
    std::ostringstream s;
    s << "`" << p.name << "` (" << engine::TiledProperty::typeName(p.type);
    if (p.min > -1e299 && p.type != engine::TiledProperty::Type::Object) s << ", at least " << p.min;
    if (!p.targetClasses.empty()) {
        s << ", names a";
        for (size_t i = 0; i < p.targetClasses.size(); ++i) s << (i ? " or " : " ") << "`" << p.targetClasses[i] << "`";
    }
    if (p.required) s << ", required";
    s << ")";
    return s.str();
}

void printClasses() {
    const engine::TiledClassRegistry& registry = LevelLoader::registry();
    std::printf("| Class | Properties |\n|---|---|\n");
    for (const std::string& name : registry.names()) {
        const engine::TiledClass* c = registry.find(name);
        std::string props;
        for (const auto& p : c->properties) props += (props.empty() ? "" : ", ") + describe(p);
        std::printf("| `%s` | %s |\n", name.c_str(), props.empty() ? "none" : props.c_str());
    }
    std::string shared;
    for (const auto& p : registry.sharedRules()) shared += (shared.empty() ? "" : ", ") + describe(p);
    if (!shared.empty()) std::printf("\nEvery class takes as well: %s.\n", shared.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--classes") {
        printClasses();
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: check_level FILE.tmj...\n       check_level --classes\n");
        return 2;
    }
    int bad = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        std::vector<std::string> errors;
        auto map = LevelLoader::read(path, errors);
        if (map) buildHeadless(*map, errors);
        for (const auto& e : errors) std::printf("%s\n", e.c_str());
        if (!errors.empty()) {
            ++bad;
            continue;
        }
        int zombies = 0, objects = 0;
        for (const auto& l : map->layers)
            for (const auto& o : l.objects) {
                ++objects;
                zombies += o.type == "zombie";
            }
        std::printf("%s: ok (%d x %d tiles, %d objects, %d zombies)\n", path.c_str(), map->width, map->height, objects,
                    zombies);
    }
    return bad ? 1 : 0;
}

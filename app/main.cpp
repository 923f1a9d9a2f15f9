// The deadtown executable: reads the command line, opens the preference store, builds the
// scene table and runs the chosen platform.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Report.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"
#include "game/scenes/SceneTable.h"

namespace {

int usageError(const std::string& message) {
    std::fprintf(stderr, "deadtown: %s\nTry 'deadtown --help' for the list of flags.\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) return usageError(error);
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    auto engine = std::make_unique<engine::Engine>();
    engine->log().setEcho(cl.verbose);
    registerScenes(engine->scenes());
    const int startScene = cl.scene.value_or(SceneIndex::MainMenu);
    if (!engine->scenes().has(startScene)) return usageError("--scene: no scene has index " + std::to_string(startScene));

    uint64_t seed = cl.seed ? *cl.seed
                            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine->random().setSeed(seed);

    std::string dataDir = cl.dataDir.empty() ? engine::defaultDataDirectory("deadtown") : cl.dataDir;
    auto opened = engine::openPrefStore(dataDir);
    for (auto& m : opened.messages) std::fprintf(stderr, "deadtown: %s\n", m.c_str());
    engine->setPrefs(std::move(opened.store));

    std::unique_ptr<engine::Platform> platform;
    if (cl.headless) {
        platform = std::make_unique<engine::HeadlessPlatform>();
    } else {
        std::fprintf(stderr, "deadtown: this build has no window yet; use --headless --frames N\n");
        return 1;
    }
    if (!platform->init(*engine, cl.platform, error)) {
        std::fprintf(stderr, "deadtown: %s\n", error.c_str());
        return 1;
    }
    engine->loadSceneNow(startScene);
    int frames = platform->run();

    int status = 0;
    if (!cl.reportPath.empty()) {
        std::ofstream out(cl.reportPath, std::ios::binary | std::ios::trunc);
        out << buildReport(*engine, frames);
        if (!out) {
            std::fprintf(stderr, "deadtown: cannot write the report %s\n", cl.reportPath.c_str());
            status = 1;
        }
    }
    platform->shutdown();
    // The last scene's destruction hooks (its save) run here, while the store is still open.
    engine.reset();
    return status;
}

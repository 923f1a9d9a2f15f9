// The deadtown executable: reads the command line, opens the preference store, builds the
// scene table and runs the chosen platform.
#include <charconv>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameData.h"
#include "app/LeakChecks.h"
#include "app/Report.h"
#include "app/StartupTimings.h"
#include "engine/core/Engine.h"
#include "engine/core/Quote.h"
#include "engine/core/OutputFile.h"
#include "engine/input/Input.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/FileWatch.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/FontCache.h"
#include "autoplay/AutoplayDriver.h"
#include "autoplay/RunRecord.h"
#include "autoplay/SceneShots.h"
#include "game/content/ContentTable.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MapFolder.h"
#include "game/scenes/MissionScene.h"
#include "game/scenes/SceneTable.h"
#include "game/state/CustomMap.h"
#include "game/state/InputBindings.h"

namespace {

// The window icon: a gun sight in blood red on a dark ground, 32 × 32.
engine::Bitmap windowIcon() {
    engine::Bitmap img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = x + 0.5f - 16.0f, dy = y + 0.5f - 16.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            bool sight = (d > 10.0f && d < 13.0f) || (d < 2.5f) ||
                         ((std::fabs(dx) < 1.0f || std::fabs(dy) < 1.0f) && d > 5.0f && d < 15.0f);
            uint8_t* p = img.at(x, y);
            p[0] = sight ? 200 : 30;
            p[1] = sight ? 20 : 34;
            p[2] = sight ? 20 : 30;
            p[3] = d < 15.5f ? 255 : 0;
        }
    return img;
}

// What a recording to replay says of its run.
struct ReplayedRun {
    std::optional<uint64_t> seed;
    std::optional<int> scene;
    int width = 0, height = 0;  // 0: not recorded
    std::string warning;        // said once, the replay plays on
    bool usage = false;         // the error is the command line's, not the file's
};

bool readReplayedRun(const CommandLine& cl, ReplayedRun& out, std::string& error) {
    const std::string& path = cl.platform.replayPath;
    engine::InputRunInfo run;
    if (!engine::Input::readRunInfo(path, run, error)) return false;
    auto bad = [&](const char* name) {
        error = "--replay: " + engine::quotedPath(path) + " line 2: the recorded " + name + " '" + run[name] +
                "' is not one this game can play";
        return false;
    };
    if (auto it = run.find("seed"); it != run.end()) {
        uint64_t seed = 0;
        auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), seed);
        if (ec != std::errc() || end != it->second.data() + it->second.size()) return bad("seed");
        if (cl.seed && *cl.seed != seed) {
            error = "--seed " + std::to_string(*cl.seed) + " differs from the seed " + std::to_string(seed) +
                    " the recording " + engine::quotedPath(path) + " was made with; leave --seed out to replay it";
            out.usage = true;
            return false;
        }
        out.seed = seed;
    }
    if (auto it = run.find("scene"); it != run.end()) {
        int scene = -1;
        auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), scene);
        if (ec != std::errc() || end != it->second.data() + it->second.size()) return bad("scene");
        out.scene = scene;
    }
    if (auto it = run.find("size"); it != run.end()) {
        if (std::sscanf(it->second.c_str(), "%dx%d", &out.width, &out.height) != 2 || out.width < 160 ||
            out.width > 7680 || out.height < 120 || out.height > 4320)
            return bad("size");
    }
    if (auto it = run.find("version"); it != run.end() && it->second != DEADTOWN_VERSION)
        out.warning = "the recording " + engine::quotedPath(path) + " was made by version " + it->second +
                      ", this is " + DEADTOWN_VERSION + ": it may play out differently";
    return true;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "deadtown: %s\nTry 'deadtown --help' for the list of flags.\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    StartupTimings timings(StartupTimings::Clock::now());
    std::string error;
    auto parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) return usageError(error);
    const CommandLine& cl = *parsed;
    if (cl.help) {
        // A full disk or a closed pipe is a failure to say, not a success.
        if (std::fputs(usageText().c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "deadtown: --help: cannot write the list of flags (%s)\n", std::strerror(errno));
            return 1;
        }
        return 0;
    }
    if (cl.version) {
        if (std::fputs(versionText().c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "deadtown: --version: cannot write the version (%s)\n", std::strerror(errno));
            return 1;
        }
        return 0;
    }

    const std::string gameData = gameDataDirectory();
    if (const std::string missing = missingGameData(gameData); !missing.empty()) {
        std::fprintf(stderr, "deadtown: %s\n", missing.c_str());
        return 1;
    }
    LevelLoader::setAssetDirectory(gameData);
    engine::FontCache::addFontDirectory(gameData + "/fonts");

    // A replay plays the run it was recorded in: its seed, start scene and screen size, unless
    // the command line says otherwise (a seed that differs is refused: the game would differ).
    ReplayedRun replayed;
    if (!cl.platform.replayPath.empty()) {
        if (!readReplayedRun(cl, replayed, error)) {
            std::fprintf(stderr, "deadtown: %s\n", error.c_str());
            return replayed.usage ? 2 : 1;
        }
        if (!replayed.warning.empty()) std::fprintf(stderr, "deadtown: %s\n", replayed.warning.c_str());
    }

    // A window's first screen waits for its pictures only as long as the window takes to
    // open: they are made meanwhile, on helper threads. (Headless there is nothing to wait
    // for, and tests run many at once: each picture is made when first asked for.)
    if (!cl.headless) content::Library::shared().prepare(content::interfaceArt());

    // A write past `ulimit -f` then fails as a write, which every output reports, instead
    // of killing the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);

    // The report's file is made before the first frame, so a path that cannot be written
    // stops the run at once rather than after every frame has been played.
    engine::OutputFile report;
    if (!cl.reportPath.empty() && !report.open(cl.reportPath)) {
        std::fprintf(stderr, "deadtown: --report: %s\n", report.error().c_str());
        return 1;
    }

    auto engine = std::make_unique<engine::Engine>();
    engine->log().setEcho(cl.verbose);
    registerScenes(engine->scenes());
    int startScene = cl.scene ? *cl.scene : replayed.scene.value_or(SceneIndex::MainMenu);
    if (!cl.mapPath.empty()) {
        CustomMap::choose(cl.mapPath, std::filesystem::path(cl.mapPath).stem().string());
        startScene = SceneIndex::CustomMap;
    }
    if (!engine->scenes().has(startScene)) return usageError("--scene: no scene has index " + std::to_string(startScene));

    uint64_t seed = cl.seed           ? *cl.seed
                    : replayed.seed   ? *replayed.seed
                                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine->random().setSeed(seed);

    std::string dataDir = cl.dataDir.empty() ? engine::defaultDataDirectory("deadtown") : cl.dataDir;
#ifndef __EMSCRIPTEN__
    // The player's own maps lie beside the store. (The browser keeps only the store.)
    MapFolder::setDataDirectory(dataDir);
#endif
    // Progress that never reached the store by the end of the run makes the run a failure.
    bool progressLost = false;
    auto openStore = [dataDir, &progressLost] {
        return engine::openPrefStore(dataDir, "prefs.sqlite3", [&progressLost](const std::string& message, bool lost) {
            std::fprintf(stderr, "deadtown: %s\n", message.c_str());
            progressLost = progressLost || lost;
        });
    };
    auto useStore = [&](engine::PrefStoreOpenResult opened) {
        for (auto& m : opened.messages) std::fprintf(stderr, "deadtown: %s\n", m.c_str());
        engine->setPrefs(engine::keepStoreInBrowser(std::move(opened.store)));
        timings.mark("store opened");
    };
    // A new store is written to disk before it is used (seconds on a busy disk, now and
    // then): a window opens meanwhile, the store on a helper thread, since nothing reads it
    // before the first scene. Headless there is nothing to open meanwhile.
    std::future<engine::PrefStoreOpenResult> storeOpening;
#ifndef __EMSCRIPTEN__
    if (!cl.headless) {
        try {
            storeOpening = std::async(std::launch::async, openStore);
        } catch (const std::system_error&) {
            // No thread to be had: opened here, as headless.
        }
    }
#endif
    if (!storeOpening.valid()) useStore(openStore());

    std::unique_ptr<engine::Platform> platform;
    engine::PlatformOptions platformOptions = cl.platform;
    if (!cl.sizeGiven && replayed.width > 0) {
        platformOptions.width = replayed.width;
        platformOptions.height = replayed.height;
    }
    if (!platformOptions.recordPath.empty())
        platformOptions.recordRun = {{"seed", std::to_string(seed)},
                                     {"scene", std::to_string(startScene)},
                                     {"size", std::to_string(platformOptions.width) + "x" + std::to_string(platformOptions.height)},
                                     {"version", DEADTOWN_VERSION}};
    platformOptions.title = "Dead Town";
    platformOptions.icon = windowIcon();
    // The run's record watches every run; the autoplayer plays only when asked.
    auto record = std::make_unique<autoplay::RunRecord>(*engine);
    std::unique_ptr<autoplay::AutoplayDriver> bot;
    std::unique_ptr<autoplay::SceneShots> shots;
    if (cl.autoplay) {
        bot = std::make_unique<autoplay::AutoplayDriver>(
            *engine,
            autoplay::Plan{.dieInMission = cl.autoplayGameOver,
                           .loops = cl.loops,
                           .endless = cl.autoplayEndless,
                           .bot = cl.autoplayBot == "keys"    ? autoplay::Bot::Keys
                                  : cl.autoplayBot == "mouse" ? autoplay::Bot::Mouse
                                                              : autoplay::Bot::Stick},
            seed);
        bot->setTrace(cl.verbose);
        platformOptions.stopAfterFrame = [&bot, &shots] { return bot->done() && !(shots && shots->pending()); };
        // Headless it stops when it is done; a game hour is the cap when none is given.
        if (cl.headless && platformOptions.frames == 0)
            platformOptions.frames = 60 * 60 * platformOptions.fps * (cl.autoplayEndless ? std::min(cl.loops, 1000) + 1 : 1);
    }
    if (cl.headless) {
        platform = std::make_unique<engine::HeadlessPlatform>();
    } else {
        platform = std::make_unique<engine::WindowPlatform>();
    }
    // Headless draws only with a picture asked for: the last frame's goes with the others.
    if (!cl.shotsDir.empty() && platformOptions.screenshotPath.empty())
        platformOptions.screenshotPath = cl.shotsDir + "/last.png";
    // The first frame shown is the last step of the start.
    platformOptions.stopAfterFrame = [&timings, print = cl.timings, stop = std::move(platformOptions.stopAfterFrame)] {
        if (timings.at("first frame shown") < 0) {
            timings.mark("first frame shown");
            if (print) std::fputs(timings.table().c_str(), stderr);
        }
        return stop && stop();
    };
    if (!platform->init(*engine, platformOptions, error)) {
        std::fprintf(stderr, "deadtown: %s\n", error.c_str());
        return 1;
    }
    timings.mark(cl.headless ? "headless platform ready" : "window opened");
    keepSystemLibrariesLoaded();
    if (storeOpening.valid()) useStore(storeOpening.get());
    // Both faces of the interface are found and opened before any text needs them: a font
    // missing from the install stops the start with its name, not the first frame.
    if (auto* fonts = engine->find<engine::FontCache>()) {
        try {
            fonts->font(engine::FontCache::kSans, 24);
            fonts->font(engine::FontCache::kSansBold, 24);
        } catch (const engine::FontError& e) {
            std::fprintf(stderr, "deadtown: %s\n", e.what());
            return 1;
        }
    }
    timings.mark("fonts opened");
    // The player's own bindings are kept with the progress; a stored value that names no key
    // gives that action its defaults back, said once here.
    for (auto& m : InputBindings::load(engine->prefs())) std::fprintf(stderr, "deadtown: %s\n", m.c_str());
    InputBindings::declare(engine->get<engine::Input>());
    // A map being made is watched: each save restarts it (the browser has no files to watch).
    std::unique_ptr<engine::FileWatch> fileWatch;
#ifndef __EMSCRIPTEN__
    if (!cl.mapPath.empty() || cl.watch) {
        fileWatch = std::make_unique<engine::FileWatch>();
        fileWatch->install(*engine);
    }
#endif
    if (!cl.shotsDir.empty()) shots = std::make_unique<autoplay::SceneShots>(*engine, cl.shotsDir);
    // Every way out ends the run in this one order: what registered with the engine first,
    // then the platform's services, then the engine itself, so nothing outlives what it uses.
    auto tearDown = [&] {
        shots.reset();
        fileWatch.reset();
        bot.reset();
        record.reset();
        platform->shutdown();
        // The last scene's destruction hooks (its save) run here, while the store is still open.
        engine.reset();
    };
    // Only a window is heard: headless, the songs are never made.
    content::Library::shared().makeSongsInBackground(!cl.headless);
    const double contentBefore = content::Library::shared().secondsMaking();
    engine->loadSceneNow(startScene);
    timings.mark("first scene built");
    timings.part("content made", content::Library::shared().secondsMaking() - contentBefore);
    // A mission whose map is broken does not start (its errors are printed): headless, the
    // run ends here.
    if (cl.headless && MissionScene::anyFailed()) {
        tearDown();
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    int frames = platform->run();
    if (bot) {
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double game = engine->time().time();
        std::fprintf(stderr, "deadtown: autoplay %s: %d frames, %.1f game seconds in %.2f real seconds (%.1f times real time)\n",
                     bot->done() ? "done" : "not done", frames, game, real, real > 0 ? game / real : 0.0);
        if (cl.autoplayEndless) std::fprintf(stderr, "deadtown: endless night: %d runs ended\n", bot->bot().endlessRuns());
        for (auto& v : record->visits())
            if (v.scene == SceneIndex::CustomMap)
                std::fprintf(stderr, "deadtown: map \"%s\": %.1f game seconds, %d kills, %d deaths, %d stars%s\n",
                             CustomMap::name.c_str(), v.gameSeconds, v.kills, v.deaths, v.stars,
                             v.finished ? "" : ", not finished");
            else if (v.mission > 0)
                std::fprintf(stderr, "deadtown: mission %d: %.1f game seconds, %d kills, %d deaths, %d stars%s\n",
                             v.mission, v.gameSeconds, v.kills, v.deaths, v.stars, v.finished ? "" : ", not finished");
    }

    int status = 0;
    // A map that failed later in the run; a window went back to the menu with it instead.
    if (cl.headless && MissionScene::anyFailed()) status = 1;
    if (!platform->runError().empty()) {
        std::fprintf(stderr, "deadtown: %s\n", platform->runError().c_str());
        status = 1;
    }
    if (engine::Input* input = engine->find<engine::Input>(); input && !input->stopRecording()) {
        std::fprintf(stderr, "deadtown: %s\n", input->recordError().c_str());
        status = 1;
    }
    if (report.isOpen() && !(report.write(buildReport(*engine, frames, record->toJson("  "))) && report.close())) {
        std::fprintf(stderr, "deadtown: --report: %s\n", report.error().c_str());
        status = 1;
    }
    if (shots && !shots->error().empty()) {
        std::fprintf(stderr, "deadtown: --shots: %s\n", shots->error().c_str());
        status = 1;
    }
    tearDown();
    return progressLost ? 1 : status;
}

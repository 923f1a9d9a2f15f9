// SIGKILL at random moments of play never damages the preference store: after each kill it
// opens without a word, and every key holds the value it had before the run or one the run
// was writing, the last or the one before it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PrefStore.h"
#include "game/scenes/SceneTable.h"
#include "game/state/InputBindings.h"
#include "game/state/KEY.h"
#include "support/TimeBudget.h"

namespace fs = std::filesystem;

namespace {

// Hands every write on, first telling the parent through `fd` which value it is about to
// write (one write() of a short line: whole or not at all).
class TellingStore final : public engine::PrefStore {
public:
    TellingStore(std::unique_ptr<engine::PrefStore> inner, int fd) : inner_(std::move(inner)), fd_(fd) {}
    bool hasKey(const std::string& key) const override { return inner_->hasKey(key); }
    int32_t getInt(const std::string& key, int32_t d) const override { return inner_->getInt(key, d); }
    void setInt(const std::string& key, int32_t value) override {
        std::string line = key + " " + std::to_string(value) + "\n";
        (void)!write(fd_, line.data(), line.size());
        inner_->setInt(key, value);
    }
    std::map<std::string, int32_t> all() const override { return inner_->all(); }
    std::string location() const override { return inner_->location(); }

private:
    std::unique_ptr<engine::PrefStore> inner_;
    int fd_;
};

// The child: plays the first mission until it is killed, closing its dialogs, throwing
// grenades, changing guns, walking about and now and then leaving the scene for a fresh one
// (a save of every lasting key).
[[noreturn]] void play(const fs::path& dir, int fd, uint64_t seed) {
    auto opened = engine::openPrefStore(dir.string(), "prefs.sqlite3", [](const std::string&, bool) {});
    if (!opened.messages.empty()) {
        std::fprintf(stderr, "kill test child: %s\n", opened.messages[0].c_str());
        _exit(3);
    }
    auto engine = std::make_unique<engine::Engine>();
    registerScenes(engine->scenes());
    engine->random().setSeed(seed);
    engine->setPrefs(std::make_unique<TellingStore>(std::move(opened.store), fd));
    engine::HeadlessPlatform platform;
    std::string error;
    if (!platform.init(*engine, engine::PlatformOptions{}, error)) _exit(4);
    InputBindings::declare(*platform.services().input());
    engine->loadSceneNow(3);
    (void)!write(fd, "READY 0\n", 8);
    engine::Input& in = *platform.services().input();
    std::mt19937 gen(static_cast<uint32_t>(seed));
    for (int frame = 0; frame < 1000000; ++frame) {
        for (engine::KeyCode k : {SDLK_g, SDLK_q, SDLK_RETURN})
            if (gen() % 3 == 0) {
                in.keyDown(k);
                in.keyUp(k);
            }
        if (frame % 40 == 0) {
            engine::KeyCode walk[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
            for (auto k : walk) in.keyUp(k);
            in.keyDown(walk[gen() % 4]);
        }
        if (frame % 90 == 89) engine->scenes().load(3);
        engine->frame(1.0 / 60.0);
    }
    _exit(0);
}

TEST(KillTest, AStoreKilledAtRandomMomentsOfPlayOpensWithEveryKeyOldOrNew) {
    const fs::path dir = fs::temp_directory_path() / ("dt-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::map<std::string, int32_t> expected;
    {
        auto r = engine::openPrefStore(dir.string());
        ASSERT_TRUE(r.messages.empty());
        // Guns to change between and grenades to throw; a key the game never writes.
        for (auto [k, v] : {std::pair<const char*, int32_t>{"SHOTGUN_UNLOCK", 1}, {"RIFLE_UNLOCK", 1},
                            {"BOMB", 1000000}, {"AMMO_SHORTGUN", 500}, {"AMMO_RIFLE", 500}, {"LEVEL", 4},
                            {"COIN", 77}, {"NEVER_WRITTEN", 424242}})
            r.store->setInt(k, v);
        expected = r.store->all();
    }
    // Warm the process-wide art and sound so each child starts in milliseconds.
    {
        auto engine = std::make_unique<engine::Engine>();
        registerScenes(engine->scenes());
        engine::HeadlessPlatform platform;
        std::string error;
        ASSERT_TRUE(platform.init(*engine, engine::PlatformOptions{}, error)) << error;
        InputBindings::declare(*platform.services().input());
        engine->loadSceneNow(3);
        engine->frame(1.0 / 60.0);
        platform.shutdown();
    }
    KEY::resetToStartValuesForTests();

    std::mt19937 gen(1223);
    // As many kills as fit in the time, on a slow machine still enough to mean something, and
    // never past the hard limit.
    testtime::Rounds rounds(40, 50, 200, 120);
    int writes = 0, killedWhileWriting = 0;
    for (int run = 0; rounds.more(); ++run, rounds.done()) {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            play(dir, fds[1], 100 + static_cast<uint64_t>(run));
        }
        close(fds[1]);
        std::string said;
        char buf[65536];
        ssize_t n;
        // Reads what the child says until `enough` holds; the limit is only there so a child
        // that hangs fails the checks below instead of stalling the suite.
        auto readUntil = [&](auto enough) {
            const auto limit = testtime::within(30);
            pollfd p{fds[0], POLLIN, 0};
            while (!enough() && poll(&p, 1, testtime::msLeft(limit)) > 0 && (n = read(fds[0], buf, sizeof buf)) > 0)
                said.append(buf, static_cast<size_t>(n));
        };
        auto ready = [&] { return said.find("READY") != std::string::npos; };
        // A quarter of the kills land in the child's first instants (opening the store,
        // loading the scene), a quarter at a random moment of its play, however long starting
        // takes, and half just as it starts one of its writes, the moment that matters most.
        const uint32_t moment = gen() % 4;
        if (moment != 0) readUntil(ready);
        if (moment >= 2) {
            const auto wanted = 1 + gen() % 8;  // writes after READY
            readUntil([&] {
                const size_t at = said.find("READY");
                if (at == std::string::npos) return false;
                const auto lines = std::count(said.begin() + static_cast<std::ptrdiff_t>(at), said.end(), '\n');
                return static_cast<uint64_t>(lines) > wanted;
            });
            std::this_thread::sleep_for(std::chrono::microseconds(gen() % 2000));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(gen() % 80000));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the child ended by itself, status "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        while ((n = read(fds[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        // Per key: the values the run set, in order.
        std::map<std::string, std::vector<int32_t>> tried;
        std::istringstream lines(said);
        std::string key;
        int64_t value;
        while (lines >> key >> value) {
            if (key == "READY") continue;
            tried[key].push_back(static_cast<int32_t>(value));
            ++writes;
        }

        auto r = engine::openPrefStore(dir.string());
        ASSERT_TRUE(r.messages.empty()) << "run " << run << ": " << r.messages[0];
        auto now = r.store->all();
        for (auto& [k, v] : now) {
            auto t = tried.find(k);
            auto e = expected.find(k);
            if (t == tried.end()) {
                ASSERT_TRUE(e != expected.end() && e->second == v) << "run " << run << ": " << k << " = " << v
                                                                    << " was never written";
                continue;
            }
            const auto& vs = t->second;
            std::optional<int32_t> before;
            if (vs.size() >= 2) before = vs[vs.size() - 2];
            else if (e != expected.end()) before = e->second;
            ASSERT_TRUE(v == vs.back() || (before && v == *before)) << "run " << run << ": " << k << " = " << v << ", last written " << vs.back();
            if (v != vs.back()) ++killedWhileWriting;
        }
        for (auto& [k, v] : expected)
            ASSERT_TRUE(now.count(k)) << "run " << run << ": " << k << " is gone";
        expected = now;
    }
    const int kills = rounds.count();
    RecordProperty("kills", kills);
    RecordProperty("writes", writes);
    RecordProperty("killed_mid_write", killedWhileWriting);
    std::printf("%s; %d writes, %d caught mid-write\n", rounds.summary("kills").c_str(), writes, killedWhileWriting);
    EXPECT_TRUE(rounds.enough()) << "too few kills in the time allowed: " << rounds.summary("kills");
    EXPECT_GT(writes, kills) << "the children hardly wrote; the kills tested nothing";
    fs::remove_all(dir);
}

}  // namespace

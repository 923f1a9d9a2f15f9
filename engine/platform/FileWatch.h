#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// Tells a program when files it shows were written again: an editor saved them. Each watched
// file has a count of changes that goes up when the file is written and closed, or replaced
// by a rename (editors that save safely write a new file and rename it over the old one);
// counts are brought up to date at the start of each frame, so what is seen in a frame stays
// the same all through it.
//
//   watch.watch(path);                       // count 0
//   if (watch.changes(path) != seen) { ... }  // saved since
//
// On Linux the platform's notification (inotify) tells at once; elsewhere, or asked to, the
// file's modification time and size are looked at once a second of real time. The browser
// has no files to watch: nothing ever changes there.
class FileWatch final : public EngineSystem {
public:
    enum class Mode { Notify, Poll };
    // How often polling looks at the files, in seconds of real time.
    static constexpr double kPollSeconds = 1.0;

    // Notify falls back to polling where the notification cannot be had.
    explicit FileWatch(Mode mode = Mode::Notify);
    ~FileWatch() override;
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Provides the service to `engine` and takes its turn at the start of each frame.
    void install(Engine& engine);
    // Leaves the engine it was installed in (also done by the destructor).
    void uninstall();

    // Starts watching `path` (a file that need not exist yet); watching it again changes nothing.
    void watch(const std::string& path);
    // Changes seen to `path` since it was first watched; 0 for a file not watched.
    uint64_t changes(const std::string& path) const;
    // False while polling.
    bool notifying() const { return notifyFd_ >= 0; }

    void beginFrame() override;

private:
    struct File {
        std::string path, folder, name;
        int folderWatch = -1;
        uint64_t changes = 0;
        int64_t stamp = 0, size = -1;  // polling: the last modification time (ns) and size seen
    };
    void readNotifications();
    void poll();

    Engine* engine_ = nullptr;
    int notifyFd_ = -1;
    std::vector<File> files_;
    double nextPoll_ = 0.0;
};

}  // namespace engine

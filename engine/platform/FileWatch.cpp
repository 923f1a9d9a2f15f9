/*
 * Counts saves of watched files by two routes: inotify events on a file's folder, and a comparison
 * of time and size for files whose folder has no such watch. watch() records the starting state,
 * beginFrame() brings the counts up to date, and changes() only reads them. Polling takes its
 * clock from the engine, so it runs only between install() and uninstall().
 */
#include "engine/platform/FileWatch.h"

#include <filesystem>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#define ENGINE_HAS_INOTIFY 1
#endif

namespace engine {

namespace {

// The modification time in nanoseconds and the size, or size −1 when the file is not there.
void stampOf(const std::string& path, int64_t& stamp, int64_t& size) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    // Skipped after a failure, because a successful file_size would clear the error in ec.
    const auto bytes = ec ? 0 : std::filesystem::file_size(path, ec);
    if (ec) {
        stamp = 0;
        size = -1;
        return;
    }
    stamp = static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    size = static_cast<int64_t>(bytes);
}

}  // namespace

FileWatch::FileWatch(Mode mode) {
#ifdef ENGINE_HAS_INOTIFY
    // Non-blocking, since beginFrame reads it every frame and must not wait. A failure gives −1,
    // the same state as polling mode.
    if (mode == Mode::Notify) notifyFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#else
    (void)mode;
#endif
}

FileWatch::~FileWatch() {
    uninstall();
#ifdef ENGINE_HAS_INOTIFY
    // Closing the descriptor also removes all folder watches made on it.
    if (notifyFd_ >= 0) close(notifyFd_);
#endif
}

void FileWatch::install(Engine& engine) {
    engine_ = &engine;
    engine.installService(*this);
    nextPoll_ = engine.time().realtime() + kPollSeconds;
}

void FileWatch::uninstall() {
    if (!engine_) return;
    engine_->uninstallService(*this);
    engine_ = nullptr;
}

void FileWatch::watch(const std::string& path) {
#ifdef __EMSCRIPTEN__
    (void)path;
#else
    for (const File& f : files_)
        if (f.path == path) return;
    File f;
    f.path = path;
    // Made absolute so that a bare name still has a folder: "a.txt" in /work gives /work and
    // a.txt.
    const std::filesystem::path p = std::filesystem::absolute(path).lexically_normal();
    f.folder = p.parent_path().string();
    f.name = p.filename().string();
    // The baseline for polling: a file already there does not count as changed, while a missing
    // one counts once it appears.
    stampOf(path, f.stamp, f.size);
#ifdef ENGINE_HAS_INOTIFY
    // The folder, not the file: a safe save replaces the file, and a watch on the old one
    // would hear nothing more.
    if (notifyFd_ >= 0) f.folderWatch = inotify_add_watch(notifyFd_, f.folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
#endif
    files_.push_back(std::move(f));
#endif
}

uint64_t FileWatch::changes(const std::string& path) const {
    for (const File& f : files_)
        if (f.path == path) return f.changes;
    return 0;
}

void FileWatch::beginFrame() {
    if (files_.empty()) return;
    if (notifyFd_ >= 0) readNotifications();
    // Polled as well where the notification could not watch a file's folder.
    if (engine_ && engine_->time().realtime() + Time::kTimerSlack >= nextPoll_) {
        // Counted from now, so a long pause is followed by one poll, not several.
        nextPoll_ = engine_->time().realtime() + kPollSeconds;
        poll();
    }
}

void FileWatch::readNotifications() {
#ifdef ENGINE_HAS_INOTIFY
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(notifyFd_, buffer, sizeof buffer);
        // Zero or less ends the loop; −1 is the usual end, when no events are left.
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: the fixed header is followed by len bytes of name, padding
            // included.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            // An event without a name is about the folder itself.
            if (e->len == 0) continue;
            const std::string name(e->name);
            // Files in one folder share a watch descriptor, so the name must match too. Several
            // events in a frame each add one.
            for (File& f : files_)
                if (f.folderWatch == e->wd && f.name == name) ++f.changes;
        }
    }
#endif
}

void FileWatch::poll() {
    for (File& f : files_) {
        if (f.folderWatch >= 0) continue;
        int64_t stamp = 0, size = -1;
        stampOf(f.path, stamp, size);
        if (stamp == f.stamp && size == f.size) continue;
        // Stored even when the file is gone, so that its return differs from the last look and is
        // counted.
        f.stamp = stamp;
        f.size = size;
        // Gone is no save; the file coming back is.
        if (size >= 0) ++f.changes;
    }
}

}  // namespace engine

#pragma once

// A small filesystem a test makes for itself: a tmpfs mounted in this process's own mount
// namespace, so it can be filled, freed or made read-only without touching the machine's
// disks, and vanishes with the process. Needs root (or CAP_SYS_ADMIN); where that is not
// possible available() says why and the test skips.
//
//     SmallDisk disk(dir, 256 * 1024);
//     if (!disk.available()) GTEST_SKIP() << disk.why();
//     disk.fill();  ...  disk.free();

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& dir, size_t bytes) : dir_(dir) {
        if (geteuid() != 0) {
            why_ = "a private tmpfs needs root";
            return;
        }
        // Once per process: mounts made afterwards are seen by this process and its children only.
        static std::string entered = [] {
            if (unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
            if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("making mounts private: ") + std::strerror(errno);
            return std::string();
        }();
        if (!entered.empty()) {
            why_ = entered;
            return;
        }
        std::filesystem::create_directories(dir);
        std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("mounting a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Takes every free byte (a file the disk itself holds, beside the test's files).
    void fill() {
        std::FILE* f = std::fopen((dir_ / ".filler").c_str(), "ab");
        if (!f) return;
        std::setvbuf(f, nullptr, _IONBF, 0);
        char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {}
        while (std::fwrite(block, 1, 1, f) == 1) {}
        std::fclose(f);
    }
    void free() { std::filesystem::remove(dir_ / ".filler"); }
    bool remount(bool readOnly) {
        unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return mount("tmpfs", dir_.c_str(), "tmpfs", flags, nullptr) == 0;
    }

private:
    std::filesystem::path dir_;
    std::string why_;
    bool mounted_ = false;
};

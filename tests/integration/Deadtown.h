#pragma once

// Running the deadtown executable from a test: one run's exit status and output, a file's
// bytes, and a scratch folder per test.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs a program of the build with `args` (a shell word list) and waits for it.
inline RunResult deadtownTool(const std::string& program, const std::string& args) {
    RunResult r;
    std::string cmd = program + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs the game with `args`.
inline RunResult deadtown(const std::string& args) { return deadtownTool(DEADTOWN_BINARY, args); }

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh folder for each test, named after the test and the process, removed afterwards.
class ScratchDirTest : public ::testing::Test {
protected:
    explicit ScratchDirTest(const std::string& prefix) : prefix_(prefix) {}
    void SetUp() override {
        dir = fs::temp_directory_path() / (prefix_ + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;

private:
    std::string prefix_;
};

#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// A file the program writes for a person or a tool: a report, a recording, a picture. Every
// failure (cannot create, a write refused, a full disk found only at flush or close) leaves
// one message naming the file, and close() says whether every byte reached it, so nothing
// written to a full disk passes for saved.
//
//     OutputFile out;
//     if (!out.open(path) || !out.write(text) || !out.close()) complain(out.error());
class OutputFile final {
public:
    OutputFile() = default;
    // Closes a file still open without a word; call close() to learn whether it was written.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties `path`. False with error() filled when it cannot be written.
    bool open(const std::string& path);
    // False once anything has failed; later calls do nothing.
    bool write(std::string_view bytes);
    // Hands what was written so far to the system (for a file read while it grows).
    bool flush();
    // Flushes and closes; true only when every byte written reached the file.
    bool close();

    bool isOpen() const { return file_ != nullptr; }
    bool failed() const { return !error_.empty(); }
    // "cannot write PATH: reason", or empty.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // open, write and close in one go; false with `error` filled on any failure.
    static bool writeWhole(const std::string& path, std::string_view bytes, std::string& error);

private:
    bool fail(int err);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
};

}  // namespace engine

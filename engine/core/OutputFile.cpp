/*
 * Writes a file through C stdio and remembers the first thing that went wrong. Each failing step
 * goes through fail(), and from then on write and flush refuse until open() clears the message.
 * Callers can therefore chain the calls and read one error at the end.
 */
#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Quote.h"

namespace engine {

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
}

bool OutputFile::fail(int err) {
    // The first failure names the cause, so later ones must not replace it.
    if (error_.empty()) {
        error_ = "cannot write ";
        error_ += quotedPath(path_);
        error_ += ": ";
        error_ += err ? std::strerror(err) : "write failed";
    }
    return false;
}

bool OutputFile::open(const std::string& path) {
    if (file_) std::fclose(file_);
    path_ = path;
    error_.clear();
    // Cleared so that a value left by an earlier call is not reported as the reason; if it stays
    // 0, fail() says "write failed".
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return fail(errno);
    return true;
}

bool OutputFile::write(std::string_view bytes) {
    if (!file_ || failed()) return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return fail(errno);
    return true;
}

bool OutputFile::flush() {
    if (!file_ || failed()) return false;
    errno = 0;
    if (std::fflush(file_) != 0) return fail(errno);
    return true;
}

bool OutputFile::close() {
    // Closing again repeats the outcome: true after a clean close, false after a failure or if
    // nothing was ever opened.
    if (!file_) return !failed() && !path_.empty();
    errno = 0;
    // A write the buffer held may fail only now: at the flush or at the close itself.
    bool ok = !failed() && std::fflush(file_) == 0 && !std::ferror(file_);
    int err = errno;
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        err = errno;
    }
    file_ = nullptr;
    if (!ok) return fail(err);
    return true;
}

bool OutputFile::writeWhole(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile out;
    if (out.open(path) && out.write(bytes) && out.close()) return true;
    error = out.error();
    return false;
}

}  // namespace engine

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log. Lines are kept in memory so tests can read what the game wrote; with
// echo on they also go to stderr.
class Log {
public:
    void write(std::string_view line);
    const std::vector<std::string>& lines() const { return lines_; }
    // Lines that start with `prefix`, in the order written.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const;
    void clear() { lines_.clear(); }
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace engine

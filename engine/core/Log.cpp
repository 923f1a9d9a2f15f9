#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::write(std::string_view line) {
    // Long runs must not grow without bound; keep the newest lines.
    constexpr size_t kMaxLines = 100000;
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    lines_.emplace_back(line);
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> Log::linesStartingWith(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (std::string_view(l).substr(0, prefix.size()) == prefix) out.push_back(l);
    return out;
}

}  // namespace engine

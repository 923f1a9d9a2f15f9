#pragma once

#include <chrono>
#include <string>
#include <vector>

// The steps of the program's start and when each one ended, printed by --timings: where the
// wait before the first picture goes.
class StartupTimings final {
public:
    using Clock = std::chrono::steady_clock;

    // The clock runs from `start` (the program's own start).
    explicit StartupTimings(Clock::time_point start) : start_(start) {}

    // `step` ended now.
    void mark(const std::string& step);
    // A part of the step marked last, measured by the one who did it (content made during the
    // first scene's build): shown under that step, not added to the total.
    void part(const std::string& what, double seconds);

    // Milliseconds from the start to the end of `step`; negative when it was not marked.
    double at(const std::string& step) const;
    // One line a step: when it ended and how long it took, in milliseconds.
    std::string table() const;

private:
    struct Line {
        std::string step;
        double at;    // ms since the start; for a part, its own length
        bool part;
    };
    Clock::time_point start_;
    std::vector<Line> lines_;
};

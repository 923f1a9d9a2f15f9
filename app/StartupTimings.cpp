/*
 * Keeps steps and parts in one list in the order they were reported, which is why a part prints
 * under the step marked before it.
 */
#include "app/StartupTimings.h"

#include <cstdio>

void StartupTimings::mark(const std::string& step) {
    lines_.push_back({step, std::chrono::duration<double, std::milli>(Clock::now() - start_).count(), false});
}

void StartupTimings::part(const std::string& what, double seconds) { lines_.push_back({what, seconds * 1000.0, true}); }

double StartupTimings::at(const std::string& step) const {
    for (const Line& l : lines_)
        if (!l.part && l.step == step) return l.at;
    // Main relies on the negative answer to mark the first frame only once.
    return -1.0;
}

std::string StartupTimings::table() const {
    std::string out = "start-up, in ms:             at   took\n";
    char line[128];
    double last = 0.0;
    for (const Line& l : lines_) {
        if (l.part) {
            std::snprintf(line, sizeof line, "    of it %-18s       %6.1f\n", l.step.c_str(), l.at);
        } else {
            std::snprintf(line, sizeof line, "  %-24s %6.1f %6.1f\n", l.step.c_str(), l.at, l.at - last);
            // Only steps move last: marks at 40 and 100 ms show 60 for the second, whatever parts
            // lie between.
            last = l.at;
        }
        out += line;
    }
    return out;
}

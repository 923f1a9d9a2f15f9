#pragma once

#include <string>

// The mission texts with a count in them ("Kill {0} zombies").
class MissionText {
public:
    MissionText() = delete;

    // `text` with every "{0}" replaced by `value` in plain decimal.
    static std::string format(const std::string& text, int value);
};

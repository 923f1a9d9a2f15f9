/*
 * Fills a number into a message, resuming each search past the inserted digits so they aren't
 * scanned again.
 */
#include "game/missions/MissionText.h"

std::string MissionText::format(const std::string& text, int value) {
    std::string out = text;
    const std::string number = std::to_string(value);
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}

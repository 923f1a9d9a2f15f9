/*
 * Turns arbitrary bytes into printable ASCII for messages. quoteBytes adds quote marks and a
 * length limit, escapeBytes does neither, and quotedPath is quoteBytes with a limit out of reach.
 */
#include "engine/core/Quote.h"

#include <cstdio>

namespace engine {

std::string quoteBytes(std::string_view bytes, size_t limit) {
    std::string out = "'";
    for (unsigned char c : bytes) {
        // Tested before a byte is added, so an escape is never split: with limit 80, text of 80
        // characters may still grow to 84 by a \xNN before the dots.
        if (out.size() > limit) {
            out += "...";
            break;
        }
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    out += "'";
    if (out.size() > limit) {
        out += " (";
        out += std::to_string(bytes.size());
        out += " bytes)";
    }
    return out;
}

std::string escapeBytes(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

std::string quotedPath(std::string_view path) { return quoteBytes(path, std::string_view::npos - 16); }

}  // namespace engine

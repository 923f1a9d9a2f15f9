#pragma once

// Header only: every engine library reports files, the preference store below the core too.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Bytes from a file, quoted for a message: printable ASCII as it is, everything else (a NUL,
// a terminal escape) as \xNN, cut short (its length said) past about `limit` characters.
std::string quoteBytes(std::string_view bytes, size_t limit = 80);

// Text for a message with every byte outside printable ASCII as \xNN and nothing else
// changed: for words that already quote what they show (a parser's error).
std::string escapeBytes(std::string_view text);

// A file name for a message, quoted as file contents are: a name may hold any byte but '/'
// and NUL, and a terminal must never be told to do what a name says. Not cut short.
std::string quotedPath(std::string_view path);

// ---------------------------------------------------------------------------------------

namespace detail {

// One byte as a quote shows it; `quote` (a quote mark, or 0 for none) and '\\' get a backslash.
inline void appendShown(std::string& out, unsigned char c, char quote) {
    if (quote && (c == '\\' || c == static_cast<unsigned char>(quote))) {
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

}  // namespace detail

inline std::string quoteBytes(std::string_view bytes, size_t limit) {
    std::string out = "'";
    const bool limited = limit != std::string_view::npos;
    for (unsigned char c : bytes) {
        if (limited && out.size() > limit) {
            out += "...";
            break;
        }
        detail::appendShown(out, c, '\'');
    }
    out += "'";
    if (limited && out.size() > limit) {
        out += " (";
        out += std::to_string(bytes.size());
        out += " bytes)";
    }
    return out;
}

inline std::string escapeBytes(std::string_view text) {
    std::string out;
    for (unsigned char c : text) detail::appendShown(out, c, 0);
    return out;
}

// Unlimited, so no size test is made at all: GCC 12 at -O3 warns falsely on the appends
// that a test against a limit near the largest size would guard.
inline std::string quotedPath(std::string_view path) { return quoteBytes(path, std::string_view::npos); }

}  // namespace engine

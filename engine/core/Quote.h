#pragma once

#include <cstddef>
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

}  // namespace engine

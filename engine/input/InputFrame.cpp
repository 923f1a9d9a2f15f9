/*
 * Turns one frame of input into a line of text and back, and does the same for the line of
 * name=value pairs that describes a run. Writing leaves out whatever equals its default, and
 * reading starts from a default frame, so a missing field and a default value mean the same.
 * makeRecordable has to run before formatInputFrame, since the writer checks no ranges while the
 * parser refuses what lies outside them. Likewise isRunInfoLine has to accept a line before
 * parseRunInfo gets it. The parsers stop at the first bad piece, return false and put the reason,
 * with the offending bytes quoted, in `why`.
 */
#include "engine/input/InputFrame.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace engine {

namespace {

// %.9g is enough digits for any finite float, subnormals included, to read back bit for bit.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// An empty list writes nothing at all, not even its name, because the reader refuses "k=". Keys 97
// and 100 under the name "k" become " k=97,100"; the leading space separates the field from the
// one before.
template <class T>
void appendList(std::string& out, const char* name, const std::vector<T>& values) {
    if (values.empty()) return;
    out += ' ';
    out += name;
    out += '=';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
}

// Empty parts are kept: "1,,2" gives three parts and "" gives one empty part. The readers depend
// on this, both to refuse a stray separator and to see a pointer without flags as four fields.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// The whole string has to be the number. strtof would skip leading white space and stop quietly at
// trailing text, so both ends are checked; it also accepts "inf" and "nan", which the finite test
// turns away. `out` is left alone on failure.
bool readFloat(const std::string& s, float& out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // strtof flags a subnormal (a mouse a hair off 0) as out of range although it reads it
    // exactly; only an overflow, which gives infinity, is refused.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    if (errno == ERANGE && std::fabs(v) >= FLT_MIN) return false;
    out = v;
    return true;
}

// `out` changes only on success. errno is cleared first because strtoll sets it on overflow but
// never resets it.
bool readInt(const std::string& s, long long& out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

template <class T>
bool readList(const std::string& name, const std::string& value, std::vector<T>& out, std::string& why) {
    out.clear();
    for (auto& part : split(value, ',')) {
        long long v = 0;
        // The range is tested while the value is still a long long; after the cast an oversized
        // number could pass as some other code.
        if (!readInt(part, v) || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
            why = quoteBytes(name) + " holds " + quoteBytes(part) + ", which is not a 32-bit whole number";
            return false;
        }
        out.push_back(static_cast<T>(v));
    }
    return true;
}

// Floats a recording cannot carry (from a device or a caller gone wrong) read as 0.
void finite(float& v) {
    if (!std::isfinite(v)) v = 0.0f;
}

}  // namespace

namespace {

// Only a to z, so a name can hold neither the space that ends a pair nor the '=' that ends the
// name.
bool runName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// Accepts bytes 0x21 to 0x7e. The loop variable is unsigned so that bytes from 0x80 up compare as
// large numbers, not negative ones. An '=' is allowed, since the parser cuts at the first one
// only.
bool runValue(const std::string& value) {
    if (value.empty()) return false;
    for (unsigned char c : value)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

}  // namespace

// An empty run gives just "run", which parses back to an empty map. The assert vanishes in builds
// with NDEBUG, so callers must pass only names and values that fit.
std::string formatRunInfo(const InputRunInfo& run) {
    std::string line = "run";
    for (const auto& [name, value] : run) {
        assert(runName(name) && runValue(value) && "a run value the recording cannot hold");
        line += ' ';
        line += name;
        line += '=';
        line += value;
    }
    return line;
}

// The prefix includes the space, so a line such as "running" does not count.
bool isRunInfoLine(const std::string& line) { return line == "run" || line.rfind("run ", 0) == 0; }

bool parseRunInfo(const std::string& line, InputRunInfo& run, std::string& why) {
    run.clear();
    // Skips the word "run". A line shorter than three characters would make substr throw.
    std::istringstream words(line.substr(3));
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        const std::string name = eq == std::string::npos ? word : word.substr(0, eq);
        // For "seed=a=b" the name is "seed" and the value "a=b".
        const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
        if (eq == std::string::npos || !runName(name) || !runValue(value)) {
            why = "the run line holds " + quoteBytes(word) + ", which is not name=value";
            return false;
        }
        // emplace keeps the first value and reports a repeated name. On failure `run` still holds
        // the pairs read so far.
        if (!run.emplace(name, value).second) {
            why = "the run line gives " + quoteBytes(name) + " twice";
            return false;
        }
    }
    return true;
}

void makeRecordable(InputFrame& f) {
    for (float& a : f.gamepadAxes) {
        // Has to come before the clamp, which would let a NaN through because every comparison
        // with it is false.
        finite(a);
        // A line leaves out an axis at rest, so -0 would come back as 0.
        a = a == 0.0f ? 0.0f : std::clamp(a, -1.0f, 1.0f);
    }
    finite(f.mouse.x);
    finite(f.mouse.y);
    for (auto& p : f.pointers) {
        finite(p.position.x);
        finite(p.position.y);
        p.id = std::clamp(p.id, 0, kMaxPointerId);
    }
}

// A default frame gives "f m=0,0": the mouse position is written even when it is zero.
std::string formatInputFrame(const InputFrame& f) {
    std::string out = "f";
    appendList(out, "k", f.keysHeld);
    appendList(out, "kt", f.keysTapped);
    appendList(out, "b", f.buttonsHeld);
    appendList(out, "bt", f.buttonsTapped);
    std::string axes;
    for (int i = 0; i < kGamepadAxes; ++i)
        if (f.gamepadAxes[i] != 0.0f) {
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of string sums.
            if (!axes.empty()) axes += ',';
            axes += std::to_string(i);
            axes += ':';
            axes += num(f.gamepadAxes[i]);
        }
    if (!axes.empty()) out += " a=" + axes;
    out += " m=" + num(f.mouse.x) + "," + num(f.mouse.y);
    if (!f.pointers.empty()) {
        out += " p=";
        for (size_t i = 0; i < f.pointers.size(); ++i) {
            const PointerState& p = f.pointers[i];
            if (i) out += ';';
            std::string flags;
            if (p.held) flags += 'h';
            if (p.pressed) flags += 'p';
            if (p.released) flags += 'r';
            if (p.touch) flags += 't';
            // A mouse pressed and still held at 12.5, 40 gives "0:12.5:40:hp". With no flag set
            // the text ends in ':' and the fourth field is empty.
            out += std::to_string(p.id) + ":" + num(p.position.x) + ":" + num(p.position.y) + ":" + flags;
        }
    }
    if (f.handheld) out += " h=1";
    return out;
}

bool parseInputFrame(const std::string& line, InputFrame& f, std::string& why) {
    // Clears what an earlier line left in `f`. After a failure it holds the fields read up to that
    // point, so it is not to be used.
    f = InputFrame{};
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word != "f") {
        why = "a frame line must start with 'f', not " + quoteBytes(line);
        return false;
    }
    while (in >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            why = quoteBytes(word) + " is not name=value";
            return false;
        }
        std::string name = word.substr(0, eq), value = word.substr(eq + 1);
        if (name == "k") {
            if (!readList(name, value, f.keysHeld, why)) return false;
        } else if (name == "kt") {
            if (!readList(name, value, f.keysTapped, why)) return false;
        } else if (name == "b") {
            if (!readList(name, value, f.buttonsHeld, why)) return false;
        } else if (name == "bt") {
            if (!readList(name, value, f.buttonsTapped, why)) return false;
        } else if (name == "a") {
            for (auto& part : split(value, ',')) {
                auto kv = split(part, ':');
                long long axis = -1;
                float v = 0;
                // The bounds on the axis number guard the array write below. The tests run left to
                // right, so kv[0] is touched only once the size is known to be 2.
                if (kv.size() != 2 || !readInt(kv[0], axis) || axis < 0 || axis >= kGamepadAxes || !readFloat(kv[1], v) ||
                    v < -1.0f || v > 1.0f) {
                    why = "gamepad axis " + quoteBytes(part) + " is not axis:value with an axis 0 to " +
                          std::to_string(kGamepadAxes - 1) + " and a value -1 to 1";
                    return false;
                }
                f.gamepadAxes[axis] = v;
            }
        } else if (name == "m") {
            auto xy = split(value, ',');
            if (xy.size() != 2 || !readFloat(xy[0], f.mouse.x) || !readFloat(xy[1], f.mouse.y)) {
                why = "mouse position " + quoteBytes(value) + " is not x,y";
                return false;
            }
        } else if (name == "p") {
            for (auto& part : split(value, ';')) {
                auto fields = split(part, ':');
                PointerState p;
                long long id = -1;
                if (fields.size() != 4 || !readInt(fields[0], id) || id < 0 || id > kMaxPointerId ||
                    !readFloat(fields[1], p.position.x) || !readFloat(fields[2], p.position.y)) {
                    why = "pointer " + quoteBytes(part) + " is not id:x:y:flags";
                    return false;
                }
                p.id = static_cast<int>(id);
                // Flags may come in any order, and an empty field leaves all four false.
                for (char c : fields[3]) {
                    switch (c) {
                        case 'h': p.held = true; break;
                        case 'p': p.pressed = true; break;
                        case 'r': p.released = true; break;
                        case 't': p.touch = true; break;
                        default:
                            why = "pointer flag " + quoteBytes(std::string(1, c)) + " is not one of h, p, r, t";
                            return false;
                    }
                }
                f.pointers.push_back(p);
            }
        } else if (name == "h") {
            if (value != "0" && value != "1") {
                why = "'h' must be 0 or 1";
                return false;
            }
            f.handheld = value == "1";
        } else {
            why = "unknown field " + quoteBytes(name);
            return false;
        }
    }
    return true;
}

}  // namespace engine

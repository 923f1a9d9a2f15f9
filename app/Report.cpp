#include "app/Report.h"

#include <cstdio>
#include <map>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/state/KEY.h"

namespace {

// A JSON string. Control bytes are escaped and bytes that are not UTF-8 (a key from a store
// some other program wrote) become U+FFFD, so the report always parses.
std::string quote(const std::string& s) {
    std::string out = "\"";
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20 || c == 0x7f) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // The length of a well-formed sequence starting here, or 0 (overlong forms,
        // surrogates and code points above U+10FFFF are not well formed).
        size_t len = 0;
        auto cont = [&](size_t k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF && cont(1)) len = 2;
        else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
            unsigned char c1 = p[i + 1];
            if (!(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0)) len = 3;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            unsigned char c1 = p[i + 1];
            if (!(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90)) len = 4;
        }
        if (len == 0) {
            out += "\\ufffd";
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
    return out + "\"";
}

template <class Map>
std::string object(const Map& m, const char* indent) {
    std::string out = "{";
    bool first = true;
    for (auto& [k, v] : m) {
        out += first ? "\n" : ",\n";
        out += indent;
        out += "  " + quote(k) + ": " + std::to_string(v);
        first = false;
    }
    out += first ? "}" : std::string("\n") + indent + "}";
    return out;
}

}  // namespace

std::string buildReport(engine::Engine& engine, int frames, const std::string& run) {
    std::map<std::string, int> tags;
    if (engine.hasScene())
        for (auto& o : engine.scene().objects())
            if (!o->isDestroyed() && o->activeInHierarchy()) ++tags[o->tag()];
    char gameTime[64];
    std::snprintf(gameTime, sizeof gameTime, "%.6f", engine.time().time());

    std::string out = "{\n";
    out += "  \"scene\": " + std::to_string(engine.hasScene() ? engine.scene().index() : -1) + ",\n";
    out += "  \"frames\": " + std::to_string(frames) + ",\n";
    out += "  \"gameTime\": " + std::string(gameTime) + ",\n";
    // KEY in declared order: the record's own order reads best.
    out += "  \"KEY\": {";
    bool first = true;
    for (auto& [k, v] : KEY::fields()) {
        out += first ? "\n" : ",\n";
        out += "    " + quote(k) + ": " + std::to_string(v);
        first = false;
    }
    out += "\n  },\n";
    out += "  \"prefs\": " + object(engine.prefs().all(), "  ") + ",\n";
    out += "  \"activeObjectsByTag\": " + object(tags, "  ") + ",\n";
    // The fight at a glance: who is left, what lies about, and the kill counter.
    auto tagged = [&](const char* t) {
        auto it = tags.find(t);
        return it == tags.end() ? 0 : it->second;
    };
    std::map<std::string, int> fight;
    fight["zombies"] = tagged("enemy");
    fight["pickups"] = 0;
    for (const char* t : {"money", "restore_hp", "restore_ammo", "snow", "bomb_item"}) fight["pickups"] += tagged(t);
    fight["splats"] = tagged("blood");
    fight["kills"] = KEY::enemyKilledInCurrentMission;
    out += "  \"fight\": " + object(fight, "  ");
    if (!run.empty()) out += ",\n  \"run\": " + run;
    out += "\n";
    out += "}\n";
    return out;
}

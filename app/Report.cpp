#include "app/Report.h"

#include <cstdio>
#include <map>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "game/state/KEY.h"

namespace {

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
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
    out += "  \"activeObjectsByTag\": " + object(tags, "  ");
    if (!run.empty()) out += ",\n  \"run\": " + run;
    out += "\n";
    out += "}\n";
    return out;
}

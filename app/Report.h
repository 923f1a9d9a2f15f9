#pragma once

#include <string>

namespace engine {
class Engine;
}

// The JSON report of a run: scene, frames, game time, every field of KEY, every key of the
// preference store and the number of active objects by tag. Keys are sorted where order is
// free, so equal runs give byte-identical reports. `run`, when given, is a JSON object put
// under "run" (the scenes the run went through and each mission's figures).
std::string buildReport(engine::Engine& engine, int frames, const std::string& run = {});

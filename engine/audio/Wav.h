#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Reads a RIFF/WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float; any channel count,
// mixed down to mono) into `out`, named after the file. False with `error` naming the file
// and the fault when it cannot.
bool loadWav(const std::string& path, AudioClip& out, std::string& error);

// Writes the clip as a mono 16-bit PCM WAVE file.
bool writeWav(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace engine

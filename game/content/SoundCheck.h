#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

// Measurements of one clip, in the units a sound author reads.
struct ClipStats {
    double seconds = 0;
    double peakDb = -200;      // dB of full scale
    double rmsDb = -200;
    double startDb = -200;     // level of the first and the last sample
    double endDb = -200;
    double onsetMs = 0;        // time until the level first passes -30 dB
    double seamJump = 0;       // |last - first| sample step, fraction of full scale
    double largestStep = 0;    // largest step between neighbouring samples inside the clip
};

ClipStats measure(const engine::AudioClip& clip);

// What is wrong with a clip by the rules for effects (short, loud enough, never at full
// scale, silent at both ends, heard at once) or for songs (long, never at full scale, a loop
// seam no rougher than the music itself). Empty when the clip is fine.
std::vector<std::string> checkClip(const engine::AudioClip& clip, bool song);

}  // namespace content

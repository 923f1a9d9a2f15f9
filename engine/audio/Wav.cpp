/*
 * Converts between WAV files and mono 16-bit clips. Loading reads the whole file, walks its chunks
 * to find the format and the sample bytes, checks both, then averages each frame's channels into
 * one sample. Writing builds a fixed 44-byte header and the samples in memory, then stores them in
 * one go. Both directions assemble values byte by byte in little-endian order, so the integer
 * fields do not depend on the host's byte order.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

// The top byte is widened to unsigned first, since a value of 128 or more shifted by 24 would not
// fit a signed int.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Only the last extension goes: "sfx/door.open.wav" gives "door.open".
std::string stem(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool loadWav(const std::string& path, AudioClip& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const std::string& why) {
        error = path + ": " + why;
        return false;
    };
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t at = 12;
    while (at + 8 <= data.size()) {
        const uint8_t* chunk = data.data() + at;
        const size_t size = u32(chunk + 4);
        const size_t body = at + 8;
        // A chunk claiming more than the file holds is cut to what is there, so a truncated data
        // chunk still yields its samples and no read passes the end.
        const size_t avail = std::min(size, data.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16) return fail("fmt chunk is too short");
            format = u16(chunk + 8);
            channels = u16(chunk + 10);
            rate = static_cast<int>(u32(chunk + 12));
            bits = u16(chunk + 22);
            // The sub-format code sits 24 bytes into the chunk body, hence the need for 26.
            if (format == 0xFFFE && avail >= 26) format = u16(chunk + 32);  // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data.data() + body;
            pcmBytes = avail;
        }
        // Chunks are padded to an even length: one of 5 bytes with its body at 20 puts the next at
        // 26.
        at = body + size + (size & 1);
    }
    if (format == 0) return fail("no fmt chunk");
    if (!pcm) return fail("no data chunk");
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        return fail("unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits (PCM 8/16/24/32 or float 32 expected)");
    if (channels <= 0 || rate <= 0) return fail("bad channel count or sample rate");

    const size_t bytesPer = static_cast<size_t>(bits / 8);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames.
    const size_t frames = pcmBytes / (bytesPer * channels);
    // The clip is first touched here, after every check, so a failed load leaves it as it was.
    out.name = stem(path);
    out.sampleRate = rate;
    out.samples.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c) {
            const uint8_t* p = pcm + (f * channels + c) * bytesPer;
            double v = 0.0;
            if (isFloat) {
                float x;
                std::memcpy(&x, p, 4);
                v = x;
            } else if (bits == 8) {
                // 8-bit samples are unsigned around 128: 0 becomes -1 and 128 becomes silence.
                v = (p[0] - 128) / 128.0;
            } else if (bits == 16) {
                v = static_cast<int16_t>(u16(p)) / 32768.0;
            } else if (bits == 24) {
                int32_t s = p[0] | (p[1] << 8) | (p[2] << 16);
                // Extends the 24-bit sign: 0xFFFFFF becomes -1.
                if (s & 0x800000) s -= 0x1000000;
                v = s / 8388608.0;
            } else {
                v = static_cast<int32_t>(u32(p)) / 2147483648.0;
            }
            sum += v;
        }
        // Scaled by 32768 both ways, so 16-bit files read back exactly.
        const double m = std::lrint(sum / channels * 32768.0);
        // Full scale of 1.0 scales to 32768, one too many for 16 bits, so it is held at 32767.
        out.samples[f] = static_cast<int16_t>(std::clamp(m, -32768.0, 32767.0));
    }
    return true;
}

bool writeWav(const std::string& path, const AudioClip& clip, std::string& error) {
    std::vector<uint8_t> b;
    // Blocks until a clip still being made is ready, as the header needs the final sample count.
    const std::vector<int16_t>& samples = clip.waitForSamples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Counts what follows this field: 4 for the WAVE tag, 24 for the fmt chunk, 8 for the data
    // header, then the samples. 100 samples give 236.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<uint32_t>(clip.sampleRate));
    // Bytes a second, at 2 per mono frame: 88200 for 44100 Hz.
    put32(b, static_cast<uint32_t>(clip.sampleRate * 2));
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (int16_t s : samples) put16(b, static_cast<uint16_t>(s));
    std::ofstream out(path, std::ios::binary);
    if (!out || !out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()))) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine

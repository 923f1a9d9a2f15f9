#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: mono, 16-bit signed PCM at `sampleRate` frames a second.
//
// A long sound can also be made later (on a helper thread, or when first heard) if its
// length is known up front: `samples` then stays empty, `later` yields them and
// `laterFrames` is their number. Playing it runs by that length from the start, so what
// the game sees of it (playing, position, its end) is the same whether or not it is ready;
// the mix is silent until it is.
struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::string name;
    int sampleRate = kDefaultSampleRate;
    std::vector<int16_t> samples;
    std::shared_future<std::vector<int16_t>> later;
    size_t laterFrames = 0;

    // Length in frames, ready or not.
    size_t frames() const { return later.valid() ? laterFrames : samples.size(); }
    double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    // The samples when they are there; nullptr while a clip made on a helper thread is not
    // yet ready. One made when first heard is made now.
    const std::vector<int16_t>* samplesIfReady() const {
        if (!later.valid()) return &samples;
        if (later.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return nullptr;
        return &later.get();
    }
    // The samples, waiting for them if they are still being made.
    const std::vector<int16_t>& waitForSamples() const { return later.valid() ? later.get() : samples; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

// How the sound system is set up.
struct AudioOptions {
    // Open an SDL audio device and play the mix on it. Off for headless runs and tests: the
    // sources then advance exactly as they would with a device, and nothing is heard.
    bool openDevice = false;
    // Open it on a helper thread, so a sound system that is slow to answer (or to give up,
    // on a machine without a sound card) never holds back the first frame. The mix goes to
    // the device from the first frame after it opened; until then it is counted, not heard.
    bool openInBackground = false;
    // Frames a second of the mix (and of the device, when one is open).
    int sampleRate = 44100;
    // Seconds of sound kept queued on the device ahead of the game; more is dropped.
    float maxLatency = 0.12f;
};

// The sound service: keeps every sound source's state (clip, volume, playing, held by the
// global sound pause, position in samples), advances it in real time once a frame, and mixes
// the playing sources into one stream. With a device the mix goes to SDL; without one the
// same bookkeeping runs, so `AudioSource::isPlaying` reads the same in both.
//
// Everything here runs on the game thread: the mix is handed to SDL with SDL_QueueAudio, so
// no audio thread ever reads or changes a source. The one other thread is the helper that
// may open the device; it touches nothing but its own result.
class Audio final : public EngineSystem {
public:
    explicit Audio(const AudioOptions& options = {});
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    // Removes itself from the engine it was installed in and closes the device.
    ~Audio() override;

    // Provides this as the engine's Audio service and adds it as a system.
    void install(Engine& engine);
    // Leaves the engine it was installed in (also done by the destructor).
    void uninstall();

    // The global sound pause: every source without `ignoreListenerPause` holds where it is
    // (it still counts as playing) and goes on from there when the pause is lifted.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    int sampleRate() const { return sampleRate_; }
    // A device was asked for and is open.
    bool hasDevice() const { return device_ != 0; }
    // Why the device could not be opened (empty when it was, or was not asked for, or the
    // attempt is still under way).
    const std::string& deviceError() const { return deviceError_; }
    // Waits for a device opened in the background to open or fail (at once otherwise).
    void waitForDevice();
    // Frames of the mix waiting on the device (0 without one).
    int queuedFrames() const;

    // Advances every source by `frames` frames of the mix and returns what they played,
    // limited to [-1, 1]. Tests use it to listen without a device; it is the same mixing
    // the device hears. (The system's own render() hook stays visible beside it.)
    using EngineSystem::render;
    std::vector<float> render(int frames);
    std::vector<float> renderSeconds(double seconds);

    // The curve that keeps a sum of sources inside full scale: straight up to a knee, then
    // bending smoothly toward 1 without ever reaching it.
    static float limit(float x);

    // Sources currently known to the system (they register on first use).
    size_t sourceCount() const { return sources_.size(); }

    void lateFrame() override;

private:
    friend class AudioSource;
    void add(AudioSource* source);
    void remove(AudioSource* source);
    // Advances every source by `frames` frames; mixes into `out` (unlimited sum) if not null.
    void advance(int frames, float* out);
    // Opens the device; returns it, or 0 with `error` filled. Safe on any thread.
    uint32_t openDevice(std::string& error);
    // Takes over a device the helper thread has finished opening, on the game thread;
    // `wait` waits for it to finish first.
    void attachDevice(bool wait);
    void closeDevice();

    Engine* engine_ = nullptr;
    int sampleRate_;
    float maxLatency_;
    bool paused_ = false;
    std::vector<AudioSource*> sources_;
    double pendingFrames_ = 0.0;  // fraction of a frame of real time not yet advanced
    uint32_t device_ = 0;
    std::string deviceError_;
    // The helper thread's attempt: it writes `opened_` and `openError_`, then sets `openDone_`;
    // the game thread reads them only after it has seen `openDone_`.
    bool pending_ = false;  // a device was asked for and not yet taken over
    std::thread opener_;
    std::atomic<bool> openDone_{false};
    uint32_t opened_ = 0;
    std::string openError_;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
};

}  // namespace engine

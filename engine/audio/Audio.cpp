#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

constexpr float kKnee = 0.75f;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA prints every step of a failed open (no card, no default PCM) to the console by itself.
// SDL loads it at run time, so it is reached the same way: the same library, loaded once,
// takes a handler that drops its messages. What went wrong still comes back from SDL.
extern "C" void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa) return true;  // no ALSA: nothing to quiet (kept loaded: the handler must stay)
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(dropAlsaMessage);
        return true;
    }();
    (void)done;
}
#else
void quietAlsa() {}
#endif

// 32.32 fixed point: one step of the mix moves a clip's playhead by exactly the same amount
// whether the samples are mixed or only counted, so a run without a device ends a clip on
// the very frame a device would.
uint64_t stepFor(int clipRate, int mixRate) {
    return (static_cast<uint64_t>(clipRate) << 32) / static_cast<uint64_t>(mixRate);
}

}  // namespace

Audio::Audio(const AudioOptions& options)
    : sampleRate_(options.sampleRate > 0 ? options.sampleRate : 44100), maxLatency_(options.maxLatency) {
    if (!options.openDevice) return;
    pending_ = true;
#ifndef __EMSCRIPTEN__
    // A browser answers at once, and a page has no thread to spare.
    if (options.openInBackground) {
        try {
            opener_ = std::thread([this] {
                opened_ = openDevice(openError_);
                openDone_.store(true, std::memory_order_release);
                SDL_TLSCleanup();  // SDL keeps its error text per thread; this one ends here
            });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: open it here, as without the option.
        }
    }
#endif
    opened_ = openDevice(openError_);
    openDone_.store(true, std::memory_order_release);
    attachDevice(false);
}

Audio::~Audio() {
    for (auto* s : sources_) s->audio_ = nullptr;
    sources_.clear();
    closeDevice();
    uninstall();
}

void Audio::install(Engine& engine) {
    engine_ = &engine;
    engine.installService(*this);
}

void Audio::uninstall() {
    if (!engine_) return;
    engine_->uninstallService(*this);
    engine_ = nullptr;
}

uint32_t Audio::openDevice(std::string& error) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate_;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the game thread
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our mono 16-bit stream to whatever the device wants.
    const uint32_t device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("cannot open a sound device: ") + SDL_GetError();
        // Slow where ALSA has no card (its device watcher finishes a sleep first): one more
        // reason to be on the helper thread.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

void Audio::attachDevice(bool wait) {
    if (!pending_) return;
    if (!openDone_.load(std::memory_order_acquire) && !wait) return;
    if (opener_.joinable()) opener_.join();
    pending_ = false;
    device_ = opened_;
    deviceError_ = openError_;
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
    // The game plays on, silent: said once, on one line.
    else std::fprintf(stderr, "No sound: %s. Running on without sound.\n", deviceError_.c_str());
}

void Audio::waitForDevice() { attachDevice(true); }

void Audio::closeDevice() {
    attachDevice(true);
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

int Audio::queuedFrames() const {
    return device_ == 0 ? 0 : static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t));
}

void Audio::add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void Audio::remove(AudioSource* source) { std::erase(sources_, source); }

float Audio::limit(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float y = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return std::copysign(std::min(y, 1.0f), x);
}

void Audio::advance(int frames, float* out) {
    if (frames <= 0) return;
    for (AudioSource* s : sources_) {
        if (!s->playing_ || s->isHeld()) continue;
        const AudioClip* clip = s->clip_.get();
        if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) {
            s->playing_ = false;
            s->position_ = 0;
            continue;
        }
        const uint64_t len = static_cast<uint64_t>(clip->frames()) << 32;
        const uint64_t step = stepFor(clip->sampleRate, sampleRate_);
        // A clip still being made is counted through like one that is not heard.
        const std::vector<int16_t>* pcm = out ? clip->samplesIfReady() : nullptr;
        assert(!pcm || pcm->size() == clip->frames());
        if (!pcm || pcm->size() != clip->frames()) {
            const uint64_t pos = s->position_ + static_cast<uint64_t>(frames) * step;
            if (pos < len) {
                s->position_ = pos;
            } else if (s->loop) {
                s->position_ = pos % len;
            } else {
                s->playing_ = false;
                s->position_ = 0;
            }
            continue;
        }
        const float gain = s->volume_ / 32768.0f;
        const int16_t* data = pcm->data();
        const size_t n = pcm->size();
        uint64_t pos = s->position_;
        for (int i = 0; i < frames; ++i) {
            const size_t idx = static_cast<size_t>(pos >> 32);
            const uint32_t frac = static_cast<uint32_t>(pos);
            float v = data[idx];
            if (frac != 0) {
                const size_t next = idx + 1 < n ? idx + 1 : (s->loop ? 0 : idx);
                v += (static_cast<float>(data[next]) - v) * (static_cast<float>(frac) / 4294967296.0f);
            }
            out[i] += v * gain;
            pos += step;
            if (pos >= len) {
                if (s->loop) {
                    pos %= len;
                } else {
                    s->playing_ = false;
                    pos = 0;
                    break;
                }
            }
        }
        s->position_ = pos;
    }
}

std::vector<float> Audio::render(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)), 0.0f);
    advance(frames, out.data());
    for (float& v : out) v = limit(v);
    return out;
}

std::vector<float> Audio::renderSeconds(double seconds) {
    return render(static_cast<int>(std::lround(seconds * sampleRate_)));
}

void Audio::lateFrame() {
    if (!engine_) return;
    attachDevice(false);
    pendingFrames_ += static_cast<double>(engine_->time().unscaledDeltaTime()) * sampleRate_;
    const int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    if (device_ == 0) {
        advance(frames, nullptr);
        return;
    }
    mix_.assign(static_cast<size_t>(frames), 0.0f);
    advance(frames, mix_.data());

    // The device drains at its own clock; keep its queue between a floor (so a late frame
    // does not run it dry) and a ceiling (so a stalled frame does not pile up delay). The
    // sources themselves always advance by the real time that passed.
    const int maxFrames = std::max(1, static_cast<int>(maxLatency_ * sampleRate_));
    const int queued = queuedFrames();
    int keep = std::min(frames, std::max(0, maxFrames - queued));
    const int floorFrames = maxFrames / 2;
    int silence = std::max(0, floorFrames - queued - keep);
    pcm_.assign(static_cast<size_t>(silence), 0);
    for (int i = frames - keep; i < frames; ++i)
        pcm_.push_back(static_cast<int16_t>(std::lrint(limit(mix_[static_cast<size_t>(i)]) * 32767.0f)));
    if (!pcm_.empty())
        SDL_QueueAudio(device_, pcm_.data(), static_cast<uint32_t>(pcm_.size() * sizeof(int16_t)));
}

}  // namespace engine

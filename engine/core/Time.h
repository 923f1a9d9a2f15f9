#pragma once

#include <cstdint>

namespace engine {

// The game clock. Game time runs at the time scale; real time always runs. Every timer in
// the game reads one of these two clocks, so a time scale of 0 halts exactly the game ones.
class Time {
public:
    // Length of one physics step in game time.
    static constexpr float kPhysicsStep = 0.02f;
    // A single frame never counts for more game time than this (a stall, a debugger stop).
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    // At most this many physics steps run in one frame: enough to carry the longest frame, so
    // bodies keep up with game time down to 3 frames a second. A longer backlog is dropped.
    static constexpr int kMaxStepsPerFrame = 17;
    static_assert(kMaxStepsPerFrame * kPhysicsStep >= kMaxFrameTime);
    // A timer counts as due this close to its end: lengths come in as floats (0.3f is a hair
    // over 0.3) and sums of frame lengths land a hair short.
    static constexpr double kTimerSlack = 1e-6;

    // Game-time length of the current frame; inside a physics step, the step length.
    float deltaTime() const { return inPhysicsStep_ ? kPhysicsStep : deltaTime_; }
    // Real-time length of the current frame.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float physicsStep() const { return kPhysicsStep; }
    // Seconds of game time since the engine started.
    double time() const { return time_; }
    // Seconds of real time since the engine started.
    double realtime() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    // Frames begun so far; the first frame is 1.
    int64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

private:
    friend class Engine;
    void beginFrame(double realDt) {
        unscaledDeltaTime_ = static_cast<float>(realDt);
        double capped = realDt < kMaxFrameTime ? realDt : kMaxFrameTime;
        deltaTime_ = static_cast<float>(capped * timeScale_);
        time_ += capped * timeScale_;
        realtime_ += realDt;
        ++frameCount_;
    }

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realtime_ = 0.0;
    float timeScale_ = 1.0f;
    int64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine

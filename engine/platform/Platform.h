#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

class Engine;

// What the command line asks of a platform.
struct PlatformOptions {
    int frames = 0;                 // stop after this many frames; 0 = until the window closes
    int fps = 60;                   // frame rate of the simulated clock (headless)
    std::string screenshotPath;     // save the last frame as PNG
    std::string recordPath;         // write each frame's input
    std::map<std::string, std::string> recordRun;  // what the recording keeps of the run (seed, ...)
    std::string replayPath;         // play recorded input back instead of the devices
    bool touch = false;             // act as a handheld (touch) device
    std::string title;              // window title
    Bitmap icon;                     // window icon; empty: a plain one
    int width = 1280;               // window (or headless picture) size in pixels
    int height = 720;
    // Asked after every frame; true ends the run there (a scripted player that is done).
    std::function<bool()> stopAfterFrame;
};

// Runs the engine's frame loop against a clock and (for a window) real devices. A platform
// provides the engine's presentation services (drawing, audio, input) while it lives.
class Platform {
public:
    virtual ~Platform() = default;
    // Sets up devices and services. False with `error` filled when that is impossible.
    virtual bool init(Engine& engine, const PlatformOptions& options, std::string& error) = 0;
    // Runs frames until told to stop; returns the number of frames run.
    virtual int run() = 0;
    // Tears down what init made while the engine still holds its scene.
    virtual void shutdown() {}
    // What run() could not do that was asked of it (a screenshot that could not be
    // written); empty when all went well.
    const std::string& runError() const { return runError_; }

protected:
    std::string runError_;
};

}  // namespace engine

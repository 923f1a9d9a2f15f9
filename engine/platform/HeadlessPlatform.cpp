#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Engine.h"

namespace engine {

bool HeadlessPlatform::init(Engine& engine, const PlatformOptions& options, std::string& error) {
    if (options.fps <= 0) {
        error = "frame rate must be positive";
        return false;
    }
    engine_ = &engine;
    options_ = options;
    return true;
}

int HeadlessPlatform::run() {
    const double dt = 1.0 / options_.fps;
    int n = 0;
    for (; n < options_.frames; ++n) engine_->frame(dt);
    return n;
}

}  // namespace engine

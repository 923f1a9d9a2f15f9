#pragma once

#include "engine/platform/Platform.h"

namespace engine {

// The frame loop with a simulated clock: no window, no sound device. The same seed, input
// and frame count give the same run every time.
class HeadlessPlatform final : public Platform {
public:
    bool init(Engine& engine, const PlatformOptions& options, std::string& error) override;
    int run() override;

private:
    Engine* engine_ = nullptr;
    PlatformOptions options_;
};

}  // namespace engine

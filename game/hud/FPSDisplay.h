#pragma once

#include <string>

#include "engine/core/Component.h"

// The frame-time readout in the top-left corner, drawn by the immediate-mode overlay: the
// frame length smoothed over about 22 frames, in real time so it works while paused, and the
// frame rate it makes. The label is 2 % of the screen height.
class FPSDisplay final : public engine::Component {
public:
    void onFrame() override;
    void onOverlay() override;

    // "16.7 ms (60 fps)"; the rate reads 0 until a frame has been measured.
    static std::string label(float deltaTime);
    // Pixels: 2 % of the screen height, rounded down.
    static int labelSize(int screenHeight) { return screenHeight * 2 / 100; }

    float deltaTime = 0.0f;
};

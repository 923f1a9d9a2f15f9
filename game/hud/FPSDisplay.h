#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

// The frame-time readout, drawn by the immediate-mode overlay: the frame length smoothed over
// about 22 frames, in real time so it works while paused, and the frame rate it makes. It
// sits small in the bottom-right corner, under the fire button, where it covers no readout
// (in the top-left corner it lay over the health); the camera keeps the survivor out of it.
class FPSDisplay final : public engine::Component {
public:
    void onFrame() override;
    void onOverlay() override;

    // "16.7 ms (60 fps)"; the rate reads 0 until a frame has been measured.
    static std::string label(float deltaTime);
    // Pixels: 1.5 % of the screen height, rounded down.
    static int labelSize(int screenHeight) { return screenHeight * 3 / 200; }
    // Where the label is drawn on a screen of that size, output pixels: room for its text at
    // the bottom-right corner, half a line off the edges.
    static engine::ui::Rect labelRect(engine::Vec2 screen);

    float deltaTime = 0.0f;
};

/*
 * Smooths the real frame length in onFrame and draws it as text in onOverlay. The label's box is
 * worked out by a static function, so HudRects can report the same rectangle that is drawn here.
 */
#include "game/hud/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiSystem.h"

// Goes a tenth of the way to the new length: from 0, steady 20 ms frames read 2 ms, then 3.8 ms.
void FPSDisplay::onFrame() { deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::label(float dt) {
    // 1 / 0 is infinite, and rounding infinity (or anything past a long) is undefined.
    const long fps = dt > 0.0f ? std::lround(std::min(1.0 / dt, 1e9)) : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%ld fps)", dt * 1000.0, fps);
    return text;
}

engine::ui::Rect FPSDisplay::labelRect(engine::Vec2 screen) {
    // At 1920 × 1080 the size is 32, so the box is 320 wide with its corner at (1584, 1032).
    const float size = static_cast<float>(labelSize(static_cast<int>(screen.y)));
    // "999.9 ms (999 fps)" at most: under 10 line heights wide in the sans font.
    const float width = size * 10.0f, margin = std::floor(size * 0.5f);
    return {screen.x - margin - width, screen.y - margin - size, width, size};
}

void FPSDisplay::onOverlay() {
    auto* ui = engine().find<engine::ui::UiSystem>();
    if (!ui) return;
    const engine::Vec2 screen = ui->screenSize();
    const int size = labelSize(static_cast<int>(screen.y));
    engine::ui::LabelStyle style;
    style.fontSize = size;
    style.color = engine::Color::white();
    style.alignment = engine::ui::TextAnchor::MiddleRight;
    engine::ui::overlayLabel(engine(), labelRect(screen), label(deltaTime), style);
}

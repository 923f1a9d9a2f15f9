#include "game/hud/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiSystem.h"

void FPSDisplay::onFrame() { deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::label(float dt) {
    // 1 / 0 is infinite, and rounding infinity (or anything past a long) is undefined.
    const long fps = dt > 0.0f ? std::lround(std::min(1.0 / dt, 1e9)) : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%ld fps)", dt * 1000.0, fps);
    return text;
}

void FPSDisplay::onOverlay() {
    auto* ui = engine().find<engine::ui::UiSystem>();
    if (!ui) return;
    const engine::Vec2 screen = ui->screenSize();
    const int size = labelSize(static_cast<int>(screen.y));
    engine::ui::LabelStyle style;
    style.fontSize = size;
    style.color = engine::Color::white();
    style.alignment = engine::ui::TextAnchor::UpperLeft;
    engine::ui::overlayLabel(engine(), {0.0f, 0.0f, screen.x, static_cast<float>(size)}, label(deltaTime), style);
}

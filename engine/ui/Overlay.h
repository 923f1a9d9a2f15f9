#pragma once

#include <string>

#include "engine/core/Vec2.h"
#include "engine/render/FontCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {
class Engine;
}

namespace engine::ui {

// How an overlay label looks. Sizes are output pixels: the overlay is not scaled.
struct LabelStyle {
    int fontSize = 16;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font = FontCache::kSans;
};

// Immediate-mode text: draws `text` in `rect` (output pixels) now. Call it from
// Component::onOverlay, which runs after the world and the interface are drawn. Without a
// renderer nothing is drawn, but the label is still noted in UiSystem::overlayLabels().
void overlayLabel(Engine& engine, const Rect& rect, const std::string& text, const LabelStyle& style = {});

}  // namespace engine::ui

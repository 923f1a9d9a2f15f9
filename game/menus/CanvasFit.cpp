#include "game/menus/CanvasFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

float CanvasFit::matchFor(engine::Vec2 screen, engine::Vec2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 0.5f;
    return screen.x / reference.x < screen.y / reference.y ? 0.0f : 1.0f;
}

engine::Vec2 CanvasFit::coverSize(engine::Vec2 area, float aspect) {
    if (aspect <= 0.0f || area.y <= 0.0f) return area;
    return area.x / area.y > aspect ? engine::Vec2{area.x, area.x / aspect} : engine::Vec2{area.y * aspect, area.y};
}

void CanvasFit::fit() {
    engine::ui::Canvas* c = canvas.get();
    if (!c) return;
    c->matchWidthOrHeight = matchFor(c->screenSize(), c->referenceResolution);
    engine::ui::Image* picture = backdrop.get();
    if (!picture || !picture->sprite) return;
    const engine::Vec2 art = picture->sprite->worldSize();
    const float scale = c->scaleFactor();
    auto* rect = picture->gameObject().getComponent<engine::ui::RectTransform>();
    if (!rect || art.y <= 0.0f || scale <= 0.0f) return;
    rect->place({0.5f, 0.5f}, {0, 0}, coverSize(c->screenSize() / scale, art.x / art.y));
}

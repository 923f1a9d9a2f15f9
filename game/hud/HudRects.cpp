/*
 * Collects what shows from three sources: the listed rectangles, the layout's objective and boss
 * bar, and the frame-time label. Results are appended without clearing the caller's list, and with
 * no canvas both outputs stay as they were.
 */
#include "game/hud/HudRects.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/hud/FPSDisplay.h"
#include "game/hud/HudLayout.h"

void HudRects::add(engine::GameObject* object) {
    if (!object) return;
    if (auto* r = object->getComponent<engine::ui::RectTransform>()) rects.push_back(*r);
}

void HudRects::collect(std::vector<engine::ui::Rect>& out, engine::Vec2& screen) const {
    const engine::ui::Canvas* c = canvas.get();
    if (!c) return;
    screen = c->screenSize();
    auto take = [&](const engine::ui::RectTransform* r) {
        if (!r || !r->gameObject().activeInHierarchy()) return;
        // A label with nothing to say covers nothing.
        if (const auto* t = r->gameObject().getComponent<engine::ui::Text>(); t && (!t->enabled() || t->text.empty()))
            return;
        out.push_back(r->screenRect());
    };
    for (const auto& ref : rects) take(ref.get());
    if (const HudLayout* l = layout.get()) {
        take(l->questPanel.get());
        take(l->bossBar.get());
    }
    // The overlay draws this label without a RectTransform, so its box is computed from the screen
    // size.
    if (const FPSDisplay* f = frameTime.get(); f && f->gameObject().activeInHierarchy())
        out.push_back(FPSDisplay::labelRect(screen));
}

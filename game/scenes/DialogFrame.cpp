#include "game/scenes/DialogFrame.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/CanvasFit.h"

namespace {

float popScale(double t, float length) {
    if (length <= 0.0f || t >= length) return 1.0f;
    const float u = static_cast<float>(t) / length;
    // Ease out: quick at first, settling on full size.
    return 0.9f + 0.1f * (1.0f - (1.0f - u) * (1.0f - u));
}

}  // namespace

engine::Vec2 DialogFrame::panelSizeNow() const {
    if (uprightPanelSize.x > 0.0f && uprightPanelSize.y > 0.0f && CanvasFit::uprightAt(gameObject()))
        return uprightPanelSize;
    return panelSize;
}

float DialogFrame::fitScale() const {
    constexpr float kMargin = 12.0f;  // canvas units kept clear on each side
    const engine::Vec2 panel = panelSizeNow();
    for (const engine::GameObject* o = &gameObject(); o; o = o->parent()) {
        const auto* canvas = o->getComponent<engine::ui::Canvas>();
        if (!canvas) continue;
        const float s = canvas->scaleFactor();
        if (s <= 0.0f || panel.x <= 0.0f || panel.y <= 0.0f) return 1.0f;
        const engine::Vec2 screen = canvas->screenSize() / s;
        return std::min({1.0f, (screen.x - 2 * kMargin) / panel.x, (screen.y - 2 * kMargin) / panel.y});
    }
    return 1.0f;
}

void DialogFrame::onEnable() {
    openedAt_ = engine().time().realtime();
    const float s = popScale(0.0, popSeconds) * fitScale();
    gameObject().setLocalScale({s, s});
    auto* input = engine().find<engine::Input>();
    auto* ui = engine().find<engine::ui::UiSystem>();
    // A phone has no focus to show: a highlighted button there looks pressed.
    if (!ui || !input || input->deviceKind() != engine::DeviceKind::Desktop) return;
    engine::ui::Button* first = defaultButton.get();
    // A dialog with more than one state (the death dialog) may have hidden its default: take
    // the first button shown, on a child or inside one.
    if (!first || !first->gameObject().activeSelf())
        for (size_t i = 0; i < gameObject().childCount() && (!first || !first->gameObject().activeSelf()); ++i)
            if (engine::GameObject* c = gameObject().child(i); c->activeSelf())
                if (auto* b = c->getComponentInChildren<engine::ui::Button>()) first = b;
    if (first) ui->setFocus(first);
}

void DialogFrame::onDisable() {
    gameObject().setLocalScale({1.0f, 1.0f});
    auto* ui = engine().find<engine::ui::UiSystem>();
    if (!ui || !ui->focused()) return;
    // Focus left on a hidden button would make the next Submit go nowhere visible.
    for (const engine::GameObject* o = &ui->focused()->gameObject(); o; o = o->parent())
        if (o == &gameObject()) {
            ui->setFocus(nullptr);
            return;
        }
}

void DialogFrame::onFrame() {
    const float s = popScale(engine().time().realtime() - openedAt_, popSeconds) * fitScale();
    if (gameObject().localScale().x != s) gameObject().setLocalScale({s, s});
    auto* input = engine().find<engine::Input>();
    if (cancelButton && input && input->hasAction("Cancel") && input->actionDown("Cancel")) cancelButton->click();
}

void DialogFrame::draw(engine::Renderer& renderer, const engine::ui::DrawContext& ctx) {
    engine::Color d = dim;
    d.a *= ctx.alpha;
    if (d.a > 0.0f) renderer.fillRect({0.0f, 0.0f}, renderer.outputSize(), d);
    const engine::Vec2 size = panelSizeNow() * ctx.scale;
    const engine::Vec2 at = ctx.rect.center() - size * 0.5f;
    const engine::Color c = drawColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    if (panel && panel->texture) {
        engine::DrawOptions o;
        o.tint = c;
        renderer.drawTexture(*panel->texture, panel->rect(), at, size, o);
    } else {
        renderer.fillRect(at, size, c);
    }
}

#include "game/hud/Crosshair.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

void Crosshair::onFrame() {
    auto* input = engine().find<engine::Input>();
    auto* ui = engine().find<engine::ui::UiSystem>();
    if (!input || !ui || !mark || !canvas) return;
    const engine::Vec2 pointer = input->frame().mouse;
    const bool shown = !input->isHandheld() && !PointerAim::overInterface(engine(), pointer);
    input->setCursorVisible(!shown);
    mark->gameObject().setActive(shown);
    if (!shown) return;
    aim_.update(engine());
    // A canvas at the top of the tree scales by its own factor: no need to lay out the
    // whole interface for it.
    const engine::ui::Canvas& c = *canvas;
    const float scale = !c.gameObject().parent() && c.isActiveAndEnabled() ? c.scaleFactor() : ui->nodeOf(c.gameObject()).scale;
    mark->anchoredPosition = pointer / (scale > 0.0f ? scale : 1.0f);
    if (auto* image = mark->gameObject().getComponent<engine::ui::Image>())
        image->color.a = aim_.mouseAiming(engine()) ? 1.0f : kFaint;
}

void Crosshair::onDisable() {
    // The next scene (a menu) has the system's cursor back.
    if (auto* input = engine().find<engine::Input>()) input->setCursorVisible(true);
}

void Crosshair::onDestroy() { onDisable(); }

/*
 * Places the top of the HUD again only when the canvas width differs from the one last laid out.
 * onStart keeps the original sizes of the objective and the help line, and each layout starts from
 * those, so repeated resizing does not add up. The panels below one another share a running
 * offset, which makes their order in layOut matter.
 */
#include "game/hud/HudLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace {

constexpr float kMargin = 20.0f;          // canvas units off the screen's sides
constexpr float kUnderReadouts = 184.0f;  // the left readouts end at 170
constexpr float kUnderAmmo = 254.0f;      // the kills under the ammunition under the pause button end at 244
constexpr float kLineGap = 10.0f;
constexpr float kLabelInset = 20.0f;      // the objective's label inside its panel

}  // namespace

void HudLayout::onStart() {
    if (questPanel) questSize_ = questPanel->sizeDelta;
    if (helpLine) {
        helpFontSize_ = helpLine->fontSize;
        if (auto* r = helpLine->gameObject().getComponent<engine::ui::RectTransform>()) helpWidth_ = r->sizeDelta.x;
    }
}

float HudLayout::canvasWidth() const {
    const engine::ui::Canvas* c = canvas.get();
    if (!c) return 1280.0f;
    const float s = c->scaleFactor();
    // Screen pixels over the scale: 1920 pixels at scale 1.5 are 1280 units.
    return s > 0.0f ? c->screenSize().x / s : c->referenceResolution.x;
}

void HudLayout::onFrame() {
    const float width = canvasWidth();
    if (width != laidOutFor_) layOut(width);
}

void HudLayout::layOut(float width) {
    laidOutFor_ = width;
    const bool wide = width >= kObjectiveFitsBetween;
    const bool ammoBeside = width >= kAmmoFitsBeside;
    if (auto* ammo = ammoPanel.get()) {
        // Beside the pause button, or under it.
        ammo->place({1, 0}, ammoBeside ? engine::Vec2{-116, 20} : engine::Vec2{-24, 120}, ammo->sizeDelta);
    }
    if (auto* kills = killPanel.get())
        kills->place({1, 0}, ammoBeside ? engine::Vec2{-116, 90} : engine::Vec2{-24, 190}, kills->sizeDelta);
    float below = 20.0f;
    if (auto* quest = questPanel.get()) {
        // From 1220 units up the objective sits at 20; from 700 up to that, at 184; below 700, at
        // 254, because the ammunition and the kills then stand under the pause button.
        const float top = wide ? 20.0f : (ammoBeside ? kUnderReadouts : kUnderAmmo);
        const engine::Vec2 size{std::min(questSize_.x, width - 2 * kMargin), questSize_.y};
        quest->place({0.5f, 0}, {0, top}, size);
        below = top + size.y + kLineGap;
        // The label inside keeps its margins.
        if (engine::GameObject* label = quest->gameObject().child(0))
            if (auto* r = label->getComponent<engine::ui::RectTransform>()) r->sizeDelta.x = size.x - kLabelInset;
    }
    if (auto* bar = bossBar.get()) {
        // The bar starts 2 units into the gap, and the next line takes off the same 2, so a full
        // gap is left under it.
        bar->place({0.5f, 0}, {0, below - 2.0f}, {std::min(520.0f, width - 2 * kMargin), bar->sizeDelta.y});
        below += bar->sizeDelta.y + kLineGap - 2.0f;
    }
    if (auto* note = notification.get()) {
        const float top = wide ? std::max(124.0f, below) : below + 4.0f;
        note->place({0.5f, 0}, {0, top}, {std::min(560.0f, width - 2 * kMargin), note->sizeDelta.y});
    }
    if (auto* help = helpLine.get(); help && helpWidth_ > 0.0f) {
        const float fit = std::min(1.0f, (width - 2 * kMargin) / helpWidth_);
        help->fontSize = std::max(10, static_cast<int>(static_cast<float>(helpFontSize_) * fit));
        if (auto* r = help->gameObject().getComponent<engine::ui::RectTransform>())
            r->sizeDelta.x = std::min(helpWidth_, width - 2 * kMargin);
    }
}

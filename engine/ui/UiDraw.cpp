// Everything of the interface that touches the renderer.
#include <algorithm>
#include <cmath>

#include <SDL2/SDL_ttf.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// Lays the canvases out into drawn_, apart from the layout the routing uses, and paints the nodes
// from first to last. That order puts a parent under its children and a later sibling over an
// earlier one, so it must not be changed here.
void UiSystem::draw(Renderer& renderer) {
    // Laid out afresh: the frame's hooks have run since the routing's layout.
    layoutInto(drawn_);
    for (size_t i = 0; i < drawn_.nodes.size(); ++i) {
        const UiNode& n = drawn_.nodes[i];
        DrawContext ctx{n.screen, n.group.alpha, n.scale};
        if (ctx.alpha <= 0.0f) continue;
        // A node's parts start where the previous node's end: with partsEnd {2, 5}, node 1 owns
        // parts 2 to 4. The layout gathers disabled components too, hence the enabled() test.
        for (uint32_t j = i ? drawn_.partsEnd[i - 1] : 0; j < drawn_.partsEnd[i]; ++j)
            if ((drawn_.parts[j].kinds & kGraphic) && drawn_.parts[j].component->enabled())
                static_cast<Graphic*>(drawn_.parts[j].component)->draw(renderer, ctx);
    }
}

void Image::draw(Renderer& renderer, const DrawContext& ctx) {
    const Color c = drawColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    Rect r = ctx.rect;
    if (sprite && sprite->texture) {
        PixelRect src = sprite->rect();
        if (preserveAspect && src.w > 0 && src.h > 0 && r.w > 0 && r.h > 0) {
            // The smaller ratio makes the whole sprite fit: 200 by 100 in a 100 by 100 rectangle
            // gives k = 0.5, so it is drawn 100 by 50, moved down 25 to sit centred.
            float k = std::min(r.w / src.w, r.h / src.h);
            Vec2 size{src.w * k, src.h * k};
            r = {r.x + (r.w - size.x) * 0.5f, r.y + (r.h - size.y) * 0.5f, size.x, size.y};
        }
        DrawOptions o;
        o.tint = c;
        if (rotation != 0.0f) {
            o.rotation = rotation;
            o.pivot = {0.5f, 0.5f};
            // The position goes with the pivot: the centre here, the rectangle's minimum corner
            // when unrotated.
            renderer.drawTexture(*sprite->texture, src, r.center(), r.size(), o);
        } else {
            renderer.drawTexture(*sprite->texture, src, r.min(), r.size(), o);
        }
    } else if (shape == Shape::Disc) {
        // The shorter side sets the radius, so 80 by 40 gives a disc of radius 20.
        renderer.fillCircle(r.center(), std::min(r.w, r.h) * 0.5f, c);
    } else {
        renderer.fillRect(r.min(), r.size(), c);
    }
}

// Keeps the rendered texture until the text, font, pixel size or wrap width differs. Colour and
// alpha are applied as a tint on each draw, so a fade reuses the texture.
void Text::draw(Renderer& renderer, const DrawContext& ctx) {
    if (text.empty()) return;
    const Color c = drawColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    const int pixels = std::max(1, static_cast<int>(std::lround(fontSize * ctx.scale)));
    // 0 stands for no wrapping, so a wrapped text in a rectangle under a pixel wide gets 1
    // instead.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(ctx.rect.w)) : 0;
    if (!texture_ || drawnText_ != text || drawnFont_ != font_ || drawnPixels_ != pixels || drawnWrap_ != wrapWidth) {
        // Lines of a wrapped text line up as the label does. The font is shared through the
        // cache, so its alignment goes back to the default straight after.
        const int column = static_cast<int>(alignment) % 3;
        TTF_Font* f = renderer.fonts().font(font_, pixels);
        TTF_SetFontWrappedAlign(f, column == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                   : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
        texture_ = renderer.fonts().renderText(text, font_, pixels, wrapWidth);
        TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_LEFT);
        drawnText_ = text;
        drawnFont_ = font_;
        drawnPixels_ = pixels;
        drawnWrap_ = wrapWidth;
    }
    // After a failed render texture_ stays null, which the test above counts as stale, so the next
    // draw tries again.
    if (!texture_) return;
    const Vec2 size{static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
    DrawOptions o;
    o.tint = c;
    renderer.drawTexture(*texture_, alignIn(ctx.rect, size, alignment), size, o);
}

// Notes the label before any early return, so overlayLabels() lists it even when nothing is drawn.
// The font size is used as pixels, with no canvas scale.
void overlayLabel(Engine& engine, const Rect& rect, const std::string& text, const LabelStyle& style) {
    if (auto* ui = engine.find<UiSystem>()) ui->noteOverlayLabel({rect, text, style.fontSize, style.color, style.alignment});
    Renderer* renderer = engine.find<Renderer>();
    // A frame nobody will see (a headless run) needs no text made.
    if (!renderer || !renderer->sdl() || !renderer->drawingEnabled() || text.empty() || style.color.a <= 0.0f) return;
    TexturePtr t = renderer->fonts().renderText(text, style.font, std::max(1, style.fontSize), 0);
    if (!t) return;
    const Vec2 size{static_cast<float>(t->width()), static_cast<float>(t->height())};
    DrawOptions o;
    o.tint = style.color;
    renderer->drawTexture(*t, alignIn(rect, size, style.alignment), size, o);
}

}  // namespace engine::ui

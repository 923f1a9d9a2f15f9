/*
 * Each frame follow compares the wanted layout with the one applied and acts only on a change. The
 * first call saves the built layout as wide_; after that apply copies either wide_ or upright onto
 * the object.
 */
#include "game/menus/UprightPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/CanvasFit.h"

namespace {

// The object's own text, or a button's caption.
engine::ui::Text* textOf(engine::GameObject& o) {
    // The object's own text comes first, so a label is not mistaken for one of its children.
    if (auto* t = o.getComponent<engine::ui::Text>()) return t;
    return o.getComponentInChildren<engine::ui::Text>();
}

}  // namespace

UprightPlacement::Place UprightPlacement::at(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    Place p;
    // One point serves as anchors and pivot: {1, 0} pins that corner of the object to the same
    // corner of its parent.
    p.anchorMin = p.anchorMax = p.pivot = anchor;
    p.anchoredPosition = position;
    p.sizeDelta = size;
    return p;
}

void UprightPlacement::follow() {
    auto* rect = gameObject().getComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const int want = CanvasFit::uprightAt(gameObject()) ? 1 : 0;
    if (want == shown_) return;
    // Must happen once, before the first apply, or the upright values would be saved as the wide
    // ones.
    if (shown_ < 0) {
        // What it was built with is the wide layout.
        wide_.anchorMin = rect->anchorMin;
        wide_.anchorMax = rect->anchorMax;
        wide_.pivot = rect->pivot;
        wide_.sizeDelta = rect->sizeDelta;
        wide_.anchoredPosition = rect->anchoredPosition;
        // Scale and font size are saved only if upright changes them. Otherwise they stay 0, which
        // apply skips, so turning back does not overwrite values set elsewhere.
        wide_.scale = upright.scale > 0.0f ? gameObject().localScale().x : 0.0f;
        auto* text = textOf(gameObject());
        wide_.fontSize = upright.fontSize > 0 && text ? text->fontSize : 0;
    }
    shown_ = want;
    apply(want ? upright : wide_);
}

void UprightPlacement::apply(const Place& p) {
    auto* rect = gameObject().getComponent<engine::ui::RectTransform>();
    rect->anchorMin = p.anchorMin;
    rect->anchorMax = p.anchorMax;
    rect->pivot = p.pivot;
    rect->sizeDelta = p.sizeDelta;
    rect->anchoredPosition = p.anchoredPosition;
    if (p.scale > 0.0f) gameObject().setLocalScale({p.scale, p.scale});
    if (p.fontSize > 0)
        if (auto* text = textOf(gameObject())) text->fontSize = p.fontSize;
}

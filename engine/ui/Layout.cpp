/*
 * Works out where interface objects land on screen. A canvas supplies the root rectangle and a
 * LayoutFrame; each step down the tree then derives a child's rectangle in canvas units from its
 * parent's, and folds the child's scale into the frame. Parents must therefore be stepped before
 * children, and pixels appear only when a frame is applied to a rectangle.
 * RectTransform::screenRect runs that walk afresh for one object on each call. Canvas registration
 * with UiSystem and the combining of canvas groups also live here.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Equals Canvas's default referenceResolution, so an unchanged canvas has scale 1 when there is no
// UiSystem.
constexpr Vec2 kDefaultScreen{1280.0f, 720.0f};

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Vec2 screenOf(const Component& c) {
    if (auto* ui = c.engine().find<UiSystem>()) return ui->screenSize();
    return kDefaultScreen;
}

}  // namespace

Rect LayoutFrame::apply(const Rect& r) const {
    Vec2 a = apply(r.min()), b = apply(r.max());
    // A negative scale mirrors; the rectangle itself stays the right way round.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// --- RectTransform -------------------------------------------------------------------------

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    // Sharing one value keeps the object flush: anchor (1, 1) with position (0, 0) puts its
    // bottom-right corner on the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

// The pivot is kept. With inset 10 and pivot 0.5, sizeDelta becomes −20 and anchoredPosition 10 +
// (−20 × 0.5) = 0 on each axis.
void RectTransform::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    setOffsets({inset, inset}, {-inset, -inset});
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition - mul(sizeDelta, pivot); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition + mul(sizeDelta, Vec2{1, 1} - pivot); }

void RectTransform::setOffsets(Vec2 omin, Vec2 omax) {
    // Size first: the position below is computed from it. This inverts offsetMin() and offsetMax()
    // for the current pivot.
    sizeDelta = omax - omin;
    anchoredPosition = omin + mul(sizeDelta, pivot);
}

// Example: in a 1280 × 720 parent at the origin, anchors and pivot (1, 1), position (−20, −20) and
// size (200, 50) give a zero span, the pivot at (1260, 700) and the top-left at (1060, 650).
Rect RectTransform::rectIn(const Rect& parent) const {
    Vec2 a0 = parent.min() + mul(anchorMin, parent.size());
    Vec2 a1 = parent.min() + mul(anchorMax, parent.size());
    Vec2 span = a1 - a0;
    Vec2 size = span + sizeDelta;
    Vec2 pivotAt = a0 + mul(span, pivot) + anchoredPosition;
    Vec2 topLeft = pivotAt - mul(size, pivot);
    return {topLeft.x, topLeft.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
    const GameObject* root = canvasRootOf(gameObject());
    // The way down from the root; interfaces are shallow, so it is kept on the stack when it fits.
    constexpr size_t kShallow = 32;
    const GameObject* shallow[kShallow];
    std::vector<const GameObject*> deep;
    size_t depth = 0;
    // Counts the object and the root themselves; with no canvas root it runs to the top of the
    // tree.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        ++depth;
        if (o == root) break;
    }
    const GameObject** chain = shallow;
    if (depth > kShallow) {
        deep.resize(depth);
        chain = deep.data();
    }
    {
        size_t i = depth;
        // Filled from the back, so chain[0] is the outermost object and the layout loop can go
        // parent first.
        for (const GameObject* o = &gameObject(); i > 0; o = o->parent()) chain[--i] = o;
    }
    Rect local;
    LayoutFrame frame;
    const Vec2 screen = screenOf(*this);
    size_t first = 0;
    if (root) {
        canvasStep(*root->getComponent<Canvas>(), screen, local, frame);
        // The root's rectangle comes from the screen, so its own RectTransform and scale are not
        // applied.
        first = 1;
    } else {
        // Not under a canvas: lay it out against a plain 1:1 screen.
        local = {0, 0, screen.x, screen.y};
    }
    for (size_t i = first; i < depth; ++i) {
        // Copied because layoutStep takes the parent values by reference while writing local and
        // frame.
        Rect parentLocal = local;
        LayoutFrame parentFrame = frame;
        layoutStep(*chain[i], parentLocal, parentFrame, local, frame);
    }
    return frame.apply(local);
}

bool RectTransform::setAnimatedProperty(AnimatedProperty property, float value) {
    if (property == AnimatedProperty::PositionX) anchoredPosition.x = value;
    else if (property == AnimatedProperty::PositionY) anchoredPosition.y = value;
    else return false;
    return true;
}

bool CanvasGroup::setAnimatedProperty(AnimatedProperty property, float value) {
    if (property != AnimatedProperty::Alpha) return false;
    alpha = value;
    return true;
}

// --- layout ----------------------------------------------------------------------------

void layoutStep(const GameObject& object, const Rect& parentLocal, const LayoutFrame& parentFrame, Rect& local,
                LayoutFrame& frame) {
    layoutStep(object, object.getComponent<RectTransform>(), parentLocal, parentFrame, local, frame);
}

void layoutStep(const GameObject& object, const RectTransform* rt, const Rect& parentLocal,
                const LayoutFrame& parentFrame, Rect& local, LayoutFrame& frame) {
    local = rt ? rt->rectIn(parentLocal) : parentLocal;
    frame = parentFrame;
    Vec2 s = object.localScale();
    if (s.x != 1.0f || s.y != 1.0f) {
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        // The pivot point must not move. With parent origin 0 and scale 1, p = 100 and s = 2 give
        // origin 100 − 200 = −100, so 100 still maps to 100 while 50 maps to 0.
        Vec2 p = local.min() + mul(local.size(), pivot);
        // p ↦ origin + scale × (p0 + s × (p − p0)), p0 the pivot point.
        frame.origin = parentFrame.origin + mul(parentFrame.scale, p - mul(s, p));
        frame.scale = mul(parentFrame.scale, s);
    }
}

const GameObject* canvasRootOf(const GameObject& object) {
    const GameObject* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto* c = o->getComponent<Canvas>();
        // No early exit: a later match replaces a nearer one, so the outermost enabled canvas
        // wins.
        if (c && c->enabled()) root = o;
    }
    return root;
}

void canvasStep(const Canvas& canvas, Vec2 screen, Rect& local, LayoutFrame& frame) {
    float s = canvas.scaleFactorFor(screen);
    // Dividing by s makes the frame map this rectangle back onto the whole screen: 1920 × 1080 at
    // s = 1.5 is 1280 × 720 units.
    local = {0, 0, screen.x / s, screen.y / s};
    frame = LayoutFrame{{0, 0}, {s, s}};
}

// --- Canvas ----------------------------------------------------------------------------

float Canvas::scaleFactorFor(Vec2 screen) const {
    // Keeps the logarithms finite and the result above zero, which canvasStep divides by.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite changes cancel: double width and half height give 1 and
    // −1, so a match of 0.5 yields scale 1, where averaging the ratios would give 1.25.
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const { return scaleFactorFor(screenSize()); }

Vec2 Canvas::screenSize() const { return screenOf(*this); }

void Canvas::onEnable() {
    if (auto* ui = engine().find<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = engine().find<UiSystem>()) ui->removeCanvas(*this);
}

// Groups combine in any order: alphas 0.5 and 0.8 give 0.4, and a single false switches a flag off
// for the whole subtree. The walk does not stop at a canvas.
GroupState groupStateOf(const GameObject& object) {
    GroupState g;
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto* cg : o->getComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            g.alpha *= cg->alpha;
            g.interactable = g.interactable && cg->interactable;
            g.blocksRaycasts = g.blocksRaycasts && cg->blocksRaycasts;
        }
    return g;
}

}  // namespace engine::ui

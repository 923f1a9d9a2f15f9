// The logic of the interface widgets. Their drawing is in UiDraw.cpp, so none of this needs
// a renderer.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// --- Graphic -----------------------------------------------------------------------------

Color Graphic::drawColor(float alpha) const {
    // The state tint multiplies the graphic's own colour instead of overwriting it, so either can
    // change without losing the other. Alpha takes a third factor: 0.8 own, 0.5 tint and 0.5
    // passed in give 0.2.
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b, color.a * stateTint_.a * alpha};
}

// Writes the graphic's own colour and leaves the state tint alone. False tells the caller that the
// property is not one handled here.
bool Graphic::setAnimatedProperty(AnimatedProperty property, float value) {
    switch (property) {
        case AnimatedProperty::Alpha: color.a = value; return true;
        case AnimatedProperty::ColorR: color.r = value; return true;
        case AnimatedProperty::ColorG: color.g = value; return true;
        case AnimatedProperty::ColorB: color.b = value; return true;
        default: return false;
    }
}

Vec2 alignIn(const Rect& rect, Vec2 size, TextAnchor a) {
    // The anchor's number is read as a cell of a 3 by 3 grid, row by row: 5 gives column 2 and row
    // 1, so fx = 1 and fy = 0.5, the right edge at mid height. Rounding keeps the result on whole
    // coordinates.
    const int i = static_cast<int>(a);
    const float fx = (i % 3) * 0.5f, fy = (i / 3) * 0.5f;
    return {std::round(rect.x + (rect.w - size.x) * fx), std::round(rect.y + (rect.h - size.y) * fy)};
}

// --- Text --------------------------------------------------------------------------------

Text::Text() : font_(FontCache::kSans) {}

// Before loading, only the path is kept and onLoad checks it. Afterwards the check runs at once;
// if it throws, the new path is already in place.
void Text::setFont(const std::string& path) {
    font_ = path;
    if (loaded()) checkFont();
}

void Text::onLoad() { checkFont(); }

// Fails early, naming the object that carries the label. With a font cache the font is really
// requested, at a size of at least 1.
void Text::checkFont() const {
    const std::string where = " (the label on '" + gameObject().name() + "')";
    if (auto* fonts = engine().find<FontCache>()) {
        try {
            fonts->font(font_, std::max(1, fontSize));
        } catch (const FontError& e) {
            throw FontError(e.what() + where);
        }
        return;
    }
    // No renderer: at least the file must be there to be read.
    if (!std::ifstream(font_, std::ios::binary)) throw FontError("cannot open the font " + font_ + where);
}

// --- Selectable --------------------------------------------------------------------------

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(gameObject()).interactable;
}

Color Selectable::stateColor() const { return stateColorFor(isInteractable()); }

// The order of the tests is the priority: disabled beats pressed, pressed beats hovered, hovered
// beats focused. Interactability is passed in, so a caller that already knows it need not work it
// out again.
Color Selectable::stateColorFor(bool interactableNow) const {
    if (!interactableNow) return disabledColor;
    if (isPressed()) return pressedColor;
    if (hovered_) return highlightedColor;
    if (focused_) return focusedColor;
    return normalColor;
}

Graphic* Selectable::resolvedTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Selectable::applyStateTint() {
    if (Graphic* g = resolvedTarget()) g->setStateTint(stateColor());
}

// For a caller that already has both answers: firstGraphic stands in for the component lookup, and
// an explicit targetGraphic still wins.
void Selectable::applyStateTint(bool interactableNow, Graphic* firstGraphic) {
    Graphic* g = targetGraphic.get();
    if (!g) g = firstGraphic;
    if (g) g->setStateTint(stateColorFor(interactableNow));
}

// Remembers which pointer holds the widget; -1 means none.
void Selectable::pointerDown(const PointerEvent& e) { pressedBy_ = e.pointerId; }
void Selectable::pointerDrag(const PointerEvent&) {}
void Selectable::pointerUp(const PointerEvent&, bool) { pressedBy_ = -1; }
void Selectable::pointerLost() { pressedBy_ = -1; }

void Selectable::onDisable() {
    if (auto* ui = engine().find<UiSystem>()) ui->releaseCapture(*this);
    pressedBy_ = -1;
    hovered_ = false;
    focused_ = false;
    // Comes after the flags are cleared, so the graphic is not left in its hovered, pressed or
    // focused colour.
    applyStateTint();
}

// --- Button ------------------------------------------------------------------------------

void Button::click() {
    // The check sits here so that a click made from code obeys the same rule as one from a
    // pointer.
    if (!isInteractable()) return;
    onClick.invoke();
}

void Button::pointerDown(const PointerEvent& e) {
    Selectable::pointerDown(e);
    if (isInteractable()) onPress.invoke();
}

void Button::pointerUp(const PointerEvent& e, bool over) {
    // The press is cleared before the click, so onClick handlers find the button already released.
    // A release away from the button clicks nothing.
    Selectable::pointerUp(e, over);
    if (over) click();
}

// --- Slider ------------------------------------------------------------------------------

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    // Also holds for a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

float Slider::held(float v) const {
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // Clamping would let NaN through, so it becomes the lower end.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) {
        float r = std::nearbyint(v);
        // Rounding must not carry the value out of a range with fractional ends.
        if (r > hi) r = std::floor(hi);
        // With a range of 0.4 to 2.7, 2.7 rounds to 3 and is brought back to 2, while 0.4 rounds
        // to 0 and is raised to 1. If no whole number fits, the last clamp keeps the value in
        // range, though fractional.
        if (r < lo) r = std::ceil(lo);
        v = std::clamp(r, lo, hi);
    }
    return v;
}

// The visuals are refreshed even when the value stays the same, because a changed range moves the
// handle too. The value is stored before listeners run, so they read the new one.
void Slider::set(float v, bool notify) {
    const float next = held(v);
    const bool changed = next != value_;
    value_ = next;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }

bool Slider::moveWithin(int dx, int /*dy*/) {
    if (dx == 0) return false;
    // Without a key step, one move is a twentieth of the range: 5 for 0 to 100. In whole numbers a
    // range of 0 to 5 would give 0.25, which rounds to 0 and would never move, hence the floor of
    // 1.
    float step = keyStep > 0.0f ? keyStep : (max_ - min_) / 20.0f;
    if (wholeNumbers_) step = std::max(1.0f, std::round(step));
    set(value_ + static_cast<float>(dx) * step, true);
    return true;
}
void Slider::setValueWithoutNotify(float v) { set(v, false); }

// The value is put through the new range: 20 becomes 30 when the minimum rises to 30, and
// listeners hear of it. A value that still fits stays silent.
void Slider::setMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    set(value_, true);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::onLoad() { updateVisuals(); }

// Anchors are fractions of the parent, so the fill spans from 0 to t and the handle sits at t
// without any pixel sizes.
void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0.0f;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::dragTo(const PointerEvent& e) {
    if (!isInteractable()) return;
    Rect track = trackRect ? trackRect->screenRect() : e.rect;
    if (track.w <= 0) return;
    // On a track starting at 100 and 200 wide, a pointer at 150 gives 0.25. Positions beyond the
    // ends are clamped.
    setNormalizedValue((e.position.x - track.x) / track.w);
}

void Slider::pointerDown(const PointerEvent& e) {
    Selectable::pointerDown(e);
    dragTo(e);
}

void Slider::pointerDrag(const PointerEvent& e) { dragTo(e); }

// --- Joystick ----------------------------------------------------------------------------

float Joystick::snap(float value, bool horizontalAxis) const {
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axes != Axes::Both) return sign;
    // Angle from straight up, 0 to 180 degrees: an eighth of a turn either side of an axis
    // counts as that axis alone.
    Vec2 d = input_.normalized();
    float angle = std::acos(std::clamp(d.y, -1.0f, 1.0f)) * Vec2::kRadToDeg;
    // Input (0.3, 0.9) lies about 18 degrees from straight up, so horizontal gives 0 and vertical
    // gives 1. At 45 degrees both axes answer with their full sign.
    if (horizontalAxis) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

float Joystick::horizontal() const { return snapX ? snap(input_.x, true) : input_.x; }
float Joystick::vertical() const { return snapY ? snap(input_.y, false) : input_.y; }

void Joystick::follow(const PointerEvent& e) {
    const Vec2 half = e.rect.size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    const Vec2 d = e.position - e.rect.center();
    // Screen y grows downward while input y grows upward, hence the minus; placeHandle turns it
    // back.
    Vec2 in{d.x / half.x, -d.y / half.y};
    if (axes == Axes::Horizontal) in.y = 0.0f;
    if (axes == Axes::Vertical) in.x = 0.0f;
    // Measured after the unused axis is dropped, so sideways movement neither defeats the dead
    // zone nor shortens the input. Beyond length 1 only the direction is kept: (3, 4) becomes
    // (0.6, 0.8).
    const float mag = in.length();
    if (mag <= deadZone) in = {};
    else if (mag > 1.0f) in = in / mag;
    input_ = in;
    // Converts screen units to canvas units, so the handle travels equally far at any scale: a
    // half width of 120 at scale 2 is 60. Kept for later calls that have no event.
    halfCanvas_ = half / (e.scale > 0 ? e.scale : 1.0f);
    placeHandle();
}

void Joystick::placeHandle() {
    if (RectTransform* h = handle.get())
        h->anchoredPosition = {input_.x * halfCanvas_.x * handleRange, -input_.y * halfCanvas_.y * handleRange};
}

void Joystick::reset() {
    input_ = {};
    placeHandle();
    // Lets go of the pointer, so a finger still down does not push the stick out again.
    if (auto* ui = engine().find<UiSystem>()) ui->releaseCapture(*this);
}

void Joystick::pointerDown(const PointerEvent& e) {
    Selectable::pointerDown(e);
    follow(e);
}

void Joystick::pointerDrag(const PointerEvent& e) { follow(e); }

void Joystick::pointerUp(const PointerEvent& e, bool over) {
    Selectable::pointerUp(e, over);
    input_ = {};
    placeHandle();
}

}  // namespace engine::ui

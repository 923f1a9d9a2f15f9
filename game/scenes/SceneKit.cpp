/*
 * Makes the interface pieces that the scene builders put together, each from simpler ones: a
 * placed rectangle, then pictures and texts on it, then bars, buttons and dialog parts. Sizes are
 * canvas units with y growing downward. Some parts are found again by their child index, so the
 * order in which children are added is part of the contract. The dialog helpers work out their
 * places from the panel size stored in the DialogFrame, so the frame has to come first. A separate
 * lookup turns tile names into ids.
 */
#include "game/scenes/SceneKit.h"

#include <cassert>

#include "engine/ui/FocusScope.h"
#include "game/content/ContentTable.h"
#include "game/menus/FocusFrame.h"

namespace kit {

engine::GameObject& rect(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = s.createObject(name, &parent);
    o.addComponent<engine::ui::RectTransform>().place(anchor, position, size);
    return o;
}

engine::GameObject& image(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                          const std::string& sprite, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          engine::Color color) {
    engine::GameObject& o = rect(s, parent, name, anchor, position, size);
    auto& img = o.addComponent<engine::ui::Image>();
    if (!sprite.empty()) img.sprite = content::Library::shared().sprite(sprite);
    img.color = color;
    return o;
}

engine::ui::Text& text(engine::Scene& s, engine::GameObject& parent, const std::string& name, const std::string& value,
                       int fontSize, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                       engine::ui::TextAnchor alignment, engine::Color color) {
    engine::GameObject& o = rect(s, parent, name, anchor, position, size);
    auto& t = o.addComponent<engine::ui::Text>();
    t.text = value;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    // Lets a press on the text reach what lies under it; otherwise a caption would catch the
    // presses meant for its button.
    t.raycastTarget = false;
    return t;
}

engine::ui::Slider& bar(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                        engine::Vec2 size, engine::Color fill, engine::Vec2 anchor) {
    engine::GameObject& back = image(s, parent, name, "ui_bar_back", anchor, position, size);
    back.getComponent<engine::ui::Image>()->raycastTarget = false;
    // The bar sprite is drawn red; another colour is a plain fill.
    const bool red = fill.g < 0.5f && fill.b < 0.5f;
    // Only green and blue decide: {0.8, 0.1, 0.1} takes the red sprite, while a yellow {0.9, 0.8,
    // 0.1} has too much green and becomes a plain fill. The sprite is tinted with `fill` as well.
    // The size given here is provisional, since the stretch below replaces it.
    engine::GameObject& f = image(s, back, name + "Fill", red ? "ui_bar_fill" : "", {0, 0}, {0, 0}, size, fill);
    f.getComponent<engine::ui::Image>()->raycastTarget = false;
    // No inset: at 0 the fill must be empty, not a sliver of negative width.
    f.getComponent<engine::ui::RectTransform>()->stretch();
    auto& slider = back.addComponent<engine::ui::Slider>();
    slider.interactable = false;
    slider.disabledColor = engine::Color::white();  // a readout, not a greyed-out control
    slider.fillRect = *f.getComponent<engine::ui::RectTransform>();
    return slider;
}

engine::ui::Button& iconButton(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                               const std::string& icon, engine::Vec2 anchor, engine::Vec2 position, float diameter) {
    engine::GameObject& o = image(s, parent, name, "ui_button_round", anchor, position, {diameter, diameter});
    auto& b = o.addComponent<engine::ui::Button>();
    b.targetGraphic = o.getComponent<engine::ui::Image>();
    // A square of 0.55 of the diameter has a diagonal of about 0.78 of it, so the icon's corners
    // stay inside the round face. For a diameter of 88 the icon is 48.4 wide.
    engine::GameObject& i = image(s, o, name + "Icon", icon, {0.5f, 0.5f}, {0, 0}, {diameter * 0.55f, diameter * 0.55f});
    i.getComponent<engine::ui::Image>()->raycastTarget = false;
    i.getComponent<engine::ui::Image>()->preserveAspect = true;
    // No focus ring is added here, unlike in button(), so the widget keeps its default state
    // colours.
    return b;
}

namespace {

const engine::Color kInk{0.07f, 0.06f, 0.05f, 1.0f};
// The focus ring: its gap from the widget and its width.
constexpr float kRingGap = 7.0f, kRingWidth = 5.0f;

}  // namespace

void focusRing(engine::Scene& s, engine::GameObject& object, engine::ui::Selectable& widget, engine::Vec2 size) {
    // Four bars of plain colour, so the ring keeps its width on a widget of any shape.
    const float gap = kRingGap, width = kRingWidth;
    // The ring adds 7 + 5 = 12 on each side: a widget of 240 by 92 gets a ring of 264 by 116.
    const engine::Vec2 outer{size.x + 2 * (gap + width), size.y + 2 * (gap + width)};
    engine::GameObject& ring = rect(s, object, object.name() + "Focus", {0.5f, 0.5f}, {0, 0}, outer);
    const engine::Color light{1.0f, 0.95f, 0.6f, 1.0f};
    // Each bar runs along its edge of the ring, so a ring stretched with its widget follows it.
    struct Bar {
        engine::Vec2 anchorMin, anchorMax, size;
    };
    // In order the top, bottom, left and right bars. Along its edge a bar's anchors span 0 to 1,
    // so its size of 0 there means the full length; across the edge both anchors are equal and the
    // size is the ring's width.
    for (const Bar& b : {Bar{{0, 0}, {1, 0}, {0, width}}, Bar{{0, 1}, {1, 1}, {0, width}},
                         Bar{{0, 0}, {0, 1}, {width, 0}}, Bar{{1, 0}, {1, 1}, {width, 0}}}) {
        auto& bar = image(s, ring, "Bar", "", {0.5f, 0.5f}, {0, 0}, b.size, light);
        auto* r = bar.getComponent<engine::ui::RectTransform>();
        r->anchorMin = b.anchorMin;
        r->anchorMax = b.anchorMax;
        // Across its edge a bar takes its anchor as pivot and so lies inside the ring's outline.
        // The right bar has both x anchors at 1, hence pivot {1, 0.5}, and fills the last 5 units;
        // a pivot of 0.5 would push half of it outside.
        r->pivot = {b.anchorMin.x == b.anchorMax.x ? b.anchorMin.x : 0.5f, b.anchorMin.y == b.anchorMax.y ? b.anchorMin.y : 0.5f};
        bar.getComponent<engine::ui::Image>()->raycastTarget = false;
    }
    ring.setActive(false);
    // The component sits on the widget's object, not on the ring, because the ring is inactive
    // whenever the focus is elsewhere.
    auto& f = object.addComponent<FocusFrame>();
    f.widget = widget;
    f.frame = ring.ref();
    // The face a shade dimmer at rest and full under the mouse; the focus keeps the resting
    // face and shows the ring alone.
    widget.normalColor = {0.86f, 0.86f, 0.86f, 1.0f};
    // Copies the resting colour, so it has to come after normalColor is set.
    widget.focusedColor = widget.normalColor;
    widget.highlightedColor = engine::Color::white();
    widget.pressedColor = {0.68f, 0.68f, 0.68f, 1.0f};
}

engine::ui::Button& button(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                           const std::string& caption, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                           int fontSize, Style style) {
    const bool primary = style == Style::Primary;
    engine::GameObject& o = image(s, parent, name, primary ? "ui_button" : "ui_button_secondary", anchor, position, size);
    auto& b = o.addComponent<engine::ui::Button>();
    b.targetGraphic = o.getComponent<engine::ui::Image>();
    // The caption must be the first child added, as captionOf looks for it at index 0. The -2
    // lifts the text slightly above the middle of the face.
    auto& label = text(s, o, name + "Caption", caption, fontSize, {0.5f, 0.5f}, {0, -2}, size,
                       engine::ui::TextAnchor::MiddleCenter, primary ? kInk : engine::Color::white());
    focusRing(s, o, b, size);
    // The caption and the ring follow the button when a layout resizes it.
    label.gameObject().getComponent<engine::ui::RectTransform>()->setOffsets({0, -2}, {0, -2});
    label.gameObject().getComponent<engine::ui::RectTransform>()->anchorMin = {0, 0};
    label.gameObject().getComponent<engine::ui::RectTransform>()->anchorMax = {1, 1};
    // focusRing has just added the ring, so it is the last child. Anything added to the button
    // between that call and this line would be taken for the ring.
    auto* ring = o.child(o.childCount() - 1)->getComponent<engine::ui::RectTransform>();
    // A negative inset of 12 reaches beyond the button on every side, giving the size focusRing
    // worked out, but now following the button.
    ring->stretch(-(kRingGap + kRingWidth));
    return b;
}

// Works only for buttons from button(): an iconButton has its icon at index 0, which carries no
// Text.
engine::ui::Text& captionOf(engine::ui::Button& button) {
    return *button.gameObject().child(0)->getComponent<engine::ui::Text>();
}

DialogFrame& dialog(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 panelSize) {
    engine::GameObject& root = s.createObject(name, &parent);
    root.addComponent<engine::ui::RectTransform>().stretch();
    auto& frame = root.addComponent<DialogFrame>();
    // The keys stay on the dialog's buttons while it is open.
    root.addComponent<engine::ui::FocusScope>();
    frame.panel = content::Library::shared().sprite("ui_panel");
    // Titles, bodies and buttons read this size when they are added, so a later change would not
    // move those already made.
    frame.panelSize = panelSize;
    return frame;
}

engine::ui::Text& dialogTitle(engine::Scene& s, DialogFrame& d, const std::string& name, const std::string& value,
                              int fontSize) {
    const engine::Vec2 panel = d.panelSize;
    // Measured from the panel's centre. In a panel 400 high the title's middle is at -200 + 52 =
    // -148, so its 64 units run from 20 to 84 below the panel's top, within the band of 90 that
    // the body leaves free.
    auto& t = text(s, d.gameObject(), name, value, fontSize, {0.5f, 0.5f}, {0, -panel.y * 0.5f + 52},
                   {panel.x - 48, 64});
    t.setFont(engine::FontCache::kSansBold);
    return t;
}

engine::ui::Text& dialogBody(engine::Scene& s, DialogFrame& d, const std::string& name, const std::string& value,
                             int fontSize) {
    const engine::Vec2 panel = d.panelSize;
    // Between the title band (top 90) and the button row (bottom 120).
    const float top = -panel.y * 0.5f + 90, bottom = panel.y * 0.5f - 120;
    // For a panel of 760 by 400, top is -110 and bottom 80, so the text is centred at -15 and
    // measures 688 by 190. The panel must be higher than 210, or no height is left for the text.
    return text(s, d.gameObject(), name, value, fontSize, {0.5f, 0.5f}, {0, (top + bottom) * 0.5f},
                {panel.x - 72, bottom - top});
}

engine::ui::Button& dialogButton(engine::Scene& s, DialogFrame& d, const std::string& name, const std::string& label,
                                 float x, Style style) {
    // Leaves 24 under the button. In a panel 400 high the centre is at 200 - 24 - 46 = 130, so the
    // button runs from 84 to 176 and starts 4 below the body text.
    const float y = d.panelSize.y * 0.5f - 24 - kDialogButtonSize.y * 0.5f;
    return button(s, d.gameObject(), name, label, {0.5f, 0.5f}, {x, y}, kDialogButtonSize, 30, style);
}

// Searches the table in order for an exact match, and the first one counts. Ids are the index plus
// one, so the first tile is 1 and moving entries in the table changes the ids.
uint32_t tileId(const std::string& name) {
    const auto& tiles = content::tileTable();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].name == name) return static_cast<uint32_t>(i + 1);
    // An unknown name stops a build with asserts; where they are compiled out the result is 0,
    // which no named tile has.
    assert(false && "no tile has that name");
    return 0;
}

}  // namespace kit

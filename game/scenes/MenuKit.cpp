/*
 * Builds the common pieces of menu screens as scene objects with their components already wired,
 * and returns the part a caller goes on to configure. Each piece is first laid out for the wide
 * screen through kit; upright() then attaches a second placement to the same object. The canvas
 * comes first, because hasUprightLayout and backdrop look for the CanvasFit that canvas() puts on
 * it, and skip that step when there is none. A title and its shadow are tied together only by
 * their order among the parent's children.
 */
#include "game/scenes/MenuKit.h"

#include <algorithm>

#include "engine/render/AnimatorController.h"
#include "engine/render/FontCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentTable.h"
#include "game/menus/CanvasFit.h"
#include "game/scenes/SceneKit.h"

namespace menukit {

engine::GameObject& canvas(engine::Scene& s, const std::string& name, int sortingOrder, bool wholeLayout) {
    engine::GameObject& o = s.createObject(name);
    auto& c = o.addComponent<engine::ui::Canvas>();
    c.sortingOrder = sortingOrder;
    if (wholeLayout) o.addComponent<CanvasFit>().canvas = c;
    return o;
}

void hasUprightLayout(engine::GameObject& canvas) {
    if (auto* fit = canvas.getComponent<CanvasFit>()) fit->upright = {720.0f, 1280.0f};
}

UprightPlacement& upright(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          float scale) {
    // A second call for the same object reuses its component, so the last placement given wins.
    auto* p = object.getComponent<UprightPlacement>();
    if (!p) p = &object.addComponent<UprightPlacement>();
    // Replaces the whole placement, so anything else kept in it, such as fontSize, has to be set
    // after this call, as uprightTitle does.
    p->upright = UprightPlacement::at(anchor, position, size);
    p->upright.scale = scale;
    return *p;
}

void backdrop(engine::Scene& s, engine::GameObject& parent, float shade) {
    // An opaque dark base under the picture: whatever the picture leaves uncovered shows this
    // colour and not the scene behind.
    engine::GameObject& base = kit::rect(s, parent, "Backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0});
    base.getComponent<engine::ui::RectTransform>()->stretch();
    base.addComponent<engine::ui::Image>().color = {0.04f, 0.04f, 0.07f, 1.0f};
    engine::GameObject& picture = kit::image(s, base, "Picture", "menu_backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0});
    picture.getComponent<engine::ui::RectTransform>()->stretch();
    // On a menu's canvas the picture covers the screen at its own proportions instead.
    if (auto* fit = parent.getComponent<CanvasFit>()) fit->backdrop = *picture.getComponent<engine::ui::Image>();
    // Made after the picture so that it draws over it. A shade of 0 adds no object at all.
    if (shade > 0.0f) {
        engine::GameObject& dim = kit::rect(s, base, "Shade", {0.5f, 0.5f}, {0, 0}, {0, 0});
        dim.getComponent<engine::ui::RectTransform>()->stretch();
        dim.addComponent<engine::ui::Image>().color = {0.02f, 0.02f, 0.04f, shade};
    }
}

engine::ui::Text& title(engine::Scene& s, engine::GameObject& parent, const std::string& name, const std::string& text,
                        int fontSize, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color) {
    // The shadow's offset grows with the letters: size 36 gives 2 units right and down, size 45
    // gives 2.5.
    const float drop = static_cast<float>(fontSize) / 18.0f;
    kit::text(s, parent, name + "Shadow", text, fontSize, anchor, {position.x + drop, position.y + drop}, size,
              engine::ui::TextAnchor::MiddleCenter, {0, 0, 0, 0.8f});
    // The shadow is the child just added, hence the last one. It has to be made before the title
    // proper, both to draw beneath it and because uprightTitle looks for it there.
    auto& shadow = *parent.child(parent.childCount() - 1)->getComponent<engine::ui::Text>();
    shadow.setFont(engine::FontCache::kSansBold);
    auto& t = kit::text(s, parent, name, text, fontSize, anchor, position, size, engine::ui::TextAnchor::MiddleCenter, color);
    t.setFont(engine::FontCache::kSansBold);
    return t;
}

// Pass only a text made by title(): the sibling before it is moved as its shadow, whatever that
// sibling is. A text with no parent, or one that is the first child, is placed alone.
void uprightTitle(engine::ui::Text& title, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, int fontSize) {
    engine::GameObject& o = title.gameObject();
    engine::GameObject* parent = o.parent();
    // The shadow is the sibling made just before it.
    for (size_t i = 1; parent && i < parent->childCount(); ++i)
        if (parent->child(i) == &o) {
            // Worked out again from the upright font size, so a title shrunk from 54 to 36 has its
            // shadow drawn in from 3 units to 2.
            const float drop = static_cast<float>(fontSize) / 18.0f;
            upright(*parent->child(i - 1), anchor, {position.x + drop, position.y + drop}, size).upright.fontSize =
                fontSize;
        }
    upright(o, anchor, position, size).upright.fontSize = fontSize;
}

engine::AudioSource& sound(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                           const std::string& clip, float volume) {
    engine::GameObject& o = s.createObject(name, &parent);
    auto& a = o.addComponent<engine::AudioSource>(content::Library::shared().sound(clip), volume);
    a.ignoreListenerPause = true;
    return a;
}

engine::Animator& fade(engine::Scene& s) {
    // Built on the first call and shared by the covers of all later scenes; each cover has its own
    // Animator.
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Transition");
        auto enter = std::make_shared<engine::AnimationClip>();
        enter->name = "Enter";
        enter->addCurve(engine::AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.35f, 0.0f}});
        auto out = std::make_shared<engine::AnimationClip>();
        out->name = "FadeIn";
        // "FadeIn" names the cover's fading in, so the screen goes dark: alpha rises from 0 to 1
        // in 0.45 seconds.
        out->addCurve(engine::AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.45f, 1.0f}});
        c->addState("Enter", enter, false);
        const int fadeIn = c->addState("FadeIn", out, false);
        // From any state, so that leaving a scene can darken the screen even while the opening
        // fade is still running.
        c->addAnyStateTransition(fadeIn, "FadeIn");
        return c;
    }();
    engine::GameObject& top = canvas(s, "Transition", 100);
    engine::GameObject& cover = kit::rect(s, top, "Cover", {0.5f, 0.5f}, {0, 0}, {0, 0});
    cover.getComponent<engine::ui::RectTransform>()->stretch(-4.0f);
    auto& img = cover.addComponent<engine::ui::Image>();
    img.color = {0, 0, 0, 1};
    // The cover stays in front of the scene after it has faded to nothing, so it must let clicks
    // through to the buttons below.
    img.raycastTarget = false;
    auto& animator = cover.addComponent<engine::Animator>(controller);
    // Real time: the cover must clear even in a scene entered with the time stopped.
    animator.unscaledTime = true;
    return animator;
}

// Adds a scope only when there is none, so a caller can reach the one dialog() made and set its
// onCancel.
engine::ui::FocusScope& scopeOf(engine::GameObject& object) {
    if (auto* f = object.getComponent<engine::ui::FocusScope>()) return *f;
    return object.addComponent<engine::ui::FocusScope>();
}

void pageButtons(engine::Scene& s, engine::GameObject& canvas, MenuPages& pages) {
    // Positions are measured from the button's own corner at the anchor: NEXT covers 260 to 40
    // units from the right edge, and PREVIOUS ends at 270, leaving a gap of 10.
    auto& previous = kit::button(s, canvas, "btnPreviousPage", "PREVIOUS", {1.0f, 1.0f}, {-270, -40},
                                 {220, kit::kTouch}, 30, kit::Style::Secondary);
    auto& next = kit::button(s, canvas, "btnNextPage", "NEXT", {1.0f, 1.0f}, {-40, -40}, {220, kit::kTouch}, 30);
    // Upright, the page buttons make a row of their own above BACK.
    upright(previous.gameObject(), {0.0f, 1.0f}, {40, -150}, {220, kit::kTouch});
    upright(next.gameObject(), {1.0f, 1.0f}, {-40, -150}, {220, kit::kTouch});
    previous.onClick.add(kit::call(pages, &MenuPages::previous));
    next.onClick.add(kit::call(pages, &MenuPages::next));
    pages.previousButton = previous.gameObject().ref();
    pages.nextButton = next.gameObject().ref();
    pages.label = kit::text(s, canvas, "PageNumber", "", 26, {0.5f, 1.0f}, {0, -64}, {120, 40});
    // On the 720 wide layout the buttons cover 40 to 260 and 460 to 680, so the number, 300 to
    // 420, fits between them. It sits 24 units higher than their bottom edge, as in the wide
    // layout.
    upright(pages.label->gameObject(), {0.5f, 1.0f}, {0, -174}, {120, 40});
}

Dialog dialog(engine::Scene& s, engine::GameObject& parent, const std::string& name, const std::string& heading,
              engine::Vec2 size, engine::Vec2 uprightSize) {
    DialogFrame& frame = kit::dialog(s, parent, name, size);
    auto& title = kit::dialogTitle(s, frame, name + "Heading", heading, 38);
    title.color = {1.0f, 0.82f, 0.35f, 1.0f};
    // Has the same centre and size as the frame's panel, so contents can be placed by the panel's
    // edges without touching the frame's own parts.
    engine::GameObject& panel = kit::rect(s, frame.gameObject(), name + "Panel", {0.5f, 0.5f}, {0, 0}, size);
    // The default size is zero, which leaves the dialog with its one layout on every screen.
    if (uprightSize.x > 0.0f && uprightSize.y > 0.0f) {
        frame.uprightPanelSize = uprightSize;
        auto* r = title.gameObject().getComponent<engine::ui::RectTransform>();
        // The offset is from the centre, with y growing downwards: for an upright size of 640 ×
        // 900 the heading is centred at -450 + 52 = -398, 52 below the top edge, and is 592 wide.
        // Its height is kept.
        upright(title.gameObject(), {0.5f, 0.5f}, {0, -uprightSize.y * 0.5f + 52}, {uprightSize.x - 48, r->sizeDelta.y});
        upright(panel, {0.5f, 0.5f}, {0, 0}, uprightSize);
    }
    scopeOf(frame.gameObject());
    return {frame.gameObject(), panel, frame};
}

engine::ui::Slider& slider(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size) {
    // The band a finger takes, centred where the track was asked for.
    const float band = std::max(size.y, kit::kTouch);
    // The anchor is also the point of the band that is placed, so a taller band needs a shift to
    // keep the track where it was asked for. With a track of 20 and a band of 80, the shift is -30
    // for a top anchor, 0 for a middle one and +30 for a bottom one.
    const engine::Vec2 at{position.x, position.y + (size.y - band) * (0.5f - anchor.y)};
    // Invisible at alpha 0 but still hit by clicks. The track, fill and knob have theirs turned
    // off below, so the band alone takes the pointer.
    engine::GameObject& o = kit::image(s, parent, name, "", anchor, at, {size.x, band}, {1, 1, 1, 0});
    auto& slider = o.addComponent<engine::ui::Slider>();
    engine::GameObject& track = kit::image(s, o, name + "Track", "ui_slider_track", {0.5f, 0.5f}, {0, 0}, size);
    engine::GameObject& fillArea = kit::rect(s, track, name + "FillArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
    fillArea.getComponent<engine::ui::RectTransform>()->stretch(6.0f);
    engine::GameObject& fill = kit::rect(s, fillArea, name + "Fill", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* fillRect = fill.getComponent<engine::ui::RectTransform>();
    // Anchored to the whole fill area with no size of its own, so the anchors alone decide how far
    // the fill reaches.
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {1, 1};
    fillRect->sizeDelta = {0, 0};
    auto& fillImage = fill.addComponent<engine::ui::Image>();
    fillImage.color = {0.9f, 0.62f, 0.0f, 1.0f};
    fillImage.raycastTarget = false;
    // A child of the band and made after the track, so it draws over the fill and is not held
    // inside the fill's margins.
    engine::GameObject& knob = kit::image(s, o, name + "Knob", "ui_slider_knob", {0.5f, 0.5f}, {0, 0},
                                          {size.y * 1.5f, size.y * 1.5f});
    knob.getComponent<engine::ui::Image>()->raycastTarget = false;
    track.getComponent<engine::ui::Image>()->raycastTarget = false;
    slider.fillRect = fillRect;
    slider.handleRect = knob.getComponent<engine::ui::RectTransform>();
    slider.trackRect = track.getComponent<engine::ui::RectTransform>();
    slider.targetGraphic = track.getComponent<engine::ui::Image>();
    slider.setMinValue(0.0f);
    slider.setMaxValue(100.0f);
    // Sized from the visible track, 12 units more on each side, not from the taller band.
    kit::focusRing(s, o, slider, {size.x + 24.0f, size.y + 24.0f});
    return slider;
}

engine::GameObject& iconLabel(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                              const std::string& icon, const std::string& text, int fontSize, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& row = kit::rect(s, parent, name, anchor, position, size);
    float x = 0.0f;
    if (!icon.empty()) {
        auto& i = kit::image(s, row, name + "Icon", icon, {0.0f, 0.5f}, {0, 0}, {size.y, size.y});
        i.getComponent<engine::ui::Image>()->preserveAspect = true;
        i.getComponent<engine::ui::Image>()->raycastTarget = false;
        // The icon is a square as tall as the row, with a fifth of that as the gap: in a row of
        // 300 × 40 the text starts at 48 and is 252 wide. With no icon it takes the full width.
        x = size.y * 1.2f;
    }
    kit::text(s, row, name + "Text", text, fontSize, {0.0f, 0.5f}, {x, 0}, {size.x - x, size.y},
              engine::ui::TextAnchor::MiddleLeft);
    return row;
}

}  // namespace menukit

/*
 * Copies the loaded scene into plain values and answers questions about that copy. capture() walks
 * the interface before the world, because the set of objects it lays out decides what the world
 * pass leaves out. The lookups then scan the captured lists in order and return the first match,
 * while the coordinate helpers work from the camera bounds and screen size stored in the same
 * view.
 */
#include "autoplay/SceneView.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace autoplay {

bool containsWord(const std::string& text, const std::string& word) {
    // Needed for an empty text: the search would return its begin, which equals its end, and so
    // report no match.
    if (word.empty()) return true;
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold for
        // non-ASCII bytes, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// The pointer leads into this view's own list, so it lasts only as long as the view lives and
// `objects` is unchanged.
const ObjectView* SceneView::withTag(const std::string& tag) const {
    for (auto& o : objects)
        if (o.tag == tag) return &o;
    return nullptr;
}

const ObjectView* SceneView::named(const std::string& name) const {
    for (auto& o : objects)
        if (o.name == name) return &o;
    return nullptr;
}

std::vector<const ObjectView*> SceneView::allWithTag(const std::string& tag) const {
    std::vector<const ObjectView*> out;
    for (auto& o : objects)
        if (o.tag == tag) out.push_back(&o);
    return out;
}

const ButtonView* SceneView::button(const std::string& word) const {
    // A covered or inactive match is passed over, so a later reachable button with the same word
    // can still be found.
    for (auto& b : buttons)
        if (b.reachable && (containsWord(b.name, word) || containsWord(b.label, word))) return &b;
    return nullptr;
}

std::string SceneView::text(const std::string& word) const {
    for (auto& t : texts)
        if (containsWord(t.name, word)) return t.text;
    return {};
}

bool SceneView::showsText(const std::string& word) const {
    for (auto& t : texts)
        if (containsWord(t.text, word)) return true;
    return false;
}

bool SceneView::onScreen(engine::Vec2 world, float margin) const {
    if (!hasCamera) return true;
    // With a view from 0 to 20 across, a margin of 2 accepts x from 2 to 18.
    return world.x >= viewMin.x + margin && world.x <= viewMax.x - margin && world.y >= viewMin.y + margin &&
           world.y <= viewMax.y - margin;
}

engine::Vec2 SceneView::toScreen(engine::Vec2 world) const {
    if (!hasCamera) return {};
    const engine::Vec2 size = viewMax - viewMin;
    // World y grows upward and screen y downward, so y is measured from the top edge. For a view
    // from (-8, -4.5) to (8, 4.5) on 1280 by 720, the world point (4, 0) lands on (960, 360).
    return {(world.x - viewMin.x) / size.x * screenSize.x, (viewMax.y - world.y) / size.y * screenSize.y};
}

engine::Vec2 SceneView::toWorld(engine::Vec2 screen) const {
    if (!hasCamera) return {};
    const engine::Vec2 size = viewMax - viewMin;
    return {viewMin.x + screen.x / screenSize.x * size.x, viewMax.y - screen.y / screenSize.y * size.y};
}

SceneView capture(engine::Engine& engine) {
    SceneView view;
    view.frame = engine.time().frameCount();
    view.gameTime = engine.time().time();
    view.realTime = engine.time().realtime();
    view.timeScale = engine.time().timeScale();
    if (auto* input = engine.find<engine::Input>()) view.handheld = input->isHandheld();
    // Without a scene the view still carries the clock values, and its scene index stays -1.
    if (!engine.hasScene()) return view;
    const engine::Scene& scene = engine.scene();
    view.scene = scene.index();
    if (const engine::Camera* camera = engine::Camera::main(scene)) {
        const engine::CameraView shown = camera->view();
        view.hasCamera = true;
        view.viewMin = shown.center - shown.halfExtents();
        view.viewMax = shown.center + shown.halfExtents();
    }

    // The interface first: whatever it lays out is not part of the world.
    std::unordered_set<const engine::GameObject*> ui;
    if (auto* uiSystem = engine.find<engine::ui::UiSystem>()) {
        view.screenSize = uiSystem->screenSize();
        const engine::ui::Selectable* focus = uiSystem->focused();
        for (const engine::ui::UiNode& node : uiSystem->layout()) {
            const engine::GameObject& o = *node.object;
            // Recorded before the checks below, so a node that yields neither text nor button is
            // still kept out of the world objects.
            ui.insert(&o);
            if (auto* text = o.getComponent<engine::ui::Text>(); text && text->enabled() && !text->text.empty())
                view.texts.push_back({o.name(), text->text, node.screen});
            auto* widget = o.getComponent<engine::ui::Selectable>();
            if (!widget || !widget->enabled()) continue;
            ButtonView b;
            b.name = o.name();
            if (auto* label = o.getComponentInChildren<engine::ui::Text>()) b.label = label->text;
            b.screen = node.screen;
            b.focused = widget == focus;
            b.isButton = o.getComponent<engine::ui::Button>() != nullptr;
            b.held = widget->isPressed();
            // The ray must hit this very widget at its centre. A widget that fails is still
            // listed, marked as not reachable.
            b.reachable = widget->isInteractable() && uiSystem->raycast(node.screen.center()).target == widget;
            view.buttons.push_back(std::move(b));
        }
        // These labels all share the name "overlay", so a lookup by name finds just the first;
        // showsText searches them all.
        for (auto& label : uiSystem->overlayLabels()) view.texts.push_back({"overlay", label.text, label.rect});
    }

    for (auto& owned : scene.objects()) {
        const engine::GameObject& o = *owned;
        if (o.isDestroyed() || o.destroyPending() || !o.activeInHierarchy() || ui.count(&o)) continue;
        // Catches interface objects that the layout pass did not visit.
        if (o.getComponent<engine::ui::RectTransform>()) continue;
        ObjectView v;
        v.id = o.id();
        v.name = o.name();
        v.tag = o.tag();
        v.position = o.position();
        v.rotation = o.rotation();
        v.layer = o.layer();
        for (auto* c : o.getComponents<engine::Collider>()) {
            if (!c->enabled()) continue;
            // A shape other than a circle counts as half its longer side: a 2 by 6 box gives 3.
            float r = c->shape() == engine::ColliderShape::Circle ? c->radius()
                                                                  : 0.5f * std::max(c->size().x, c->size().y);
            // The first enabled collider with a non-zero size sets the radius and trigger flag;
            // later ones can only add `solid`. A trigger circle of radius 2 followed by a solid
            // box gives radius 2, with both flags true.
            if (v.radius == 0.0f) {
                v.radius = r;
                v.trigger = c->isTrigger();
            }
            if (!c->isTrigger()) v.solid = true;
        }
        view.objects.push_back(std::move(v));
    }
    return view;
}

engine::NavGrid walkableGrid(engine::Engine& engine, float clearance) {
    engine::NavGrid grid;
    auto* physics = engine.find<engine::Physics>();
    if (!physics) return grid;
    engine::NavGridSettings settings;
    settings.clearance = clearance;
    // Each call builds a new grid from the physics world, so a caller that needs it often should
    // hold on to the result.
    grid.build(physics->world(), settings);
    return grid;
}

}  // namespace autoplay

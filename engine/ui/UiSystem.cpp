#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

UiSystem::~UiSystem() { uninstall(); }

void UiSystem::install(Engine& engine) {
    engine_ = &engine;
    engine.installService(*this);
    attachRenderer();
    // Canvases already enabled before the system came.
    if (engine.hasScene())
        for (auto& o : engine.scene().objects())
            for (auto* c : o->getComponents<Canvas>())
                if (c->isActiveAndEnabled()) addCanvas(*c);
}

void UiSystem::attachRenderer() {
    Renderer* now = engine_->find<Renderer>();
    if (now == renderer_) return;
    // The old renderer, if it is gone, took its hooks with it.
    renderer_ = now;
    drawerId_ = renderer_ ? renderer_->addInterfaceDrawer([this](Renderer& r) { draw(r); }) : 0;
}

void UiSystem::uninstall() {
    if (!engine_) return;
    // The renderer may have gone first; it then took its hooks with it.
    if (renderer_ && engine_->find<Renderer>() == renderer_) renderer_->removeInterfaceDrawer(drawerId_);
    renderer_ = nullptr;
    engine_->uninstallService(*this);
    engine_ = nullptr;
}

Vec2 UiSystem::screenSize() const {
    if (engine_ && renderer_ && engine_->find<Renderer>() == renderer_ && renderer_->sdl()) {
        Vec2 out = renderer_->outputSize();
        if (out.x > 0 && out.y > 0) return out;
    }
    return screenSize_;
}

void UiSystem::addCanvas(Canvas& c) {
    for (auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.emplace_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    std::erase_if(canvases_, [&](const ComponentRef<Canvas>& r) { return !r || r.get() == &c; });
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject().isDestroyed()) continue;
        if (canvasRootOf(c->gameObject()) != &c->gameObject()) continue;  // nested: part of its parent
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject().id() < b->gameObject().id();
    });
    return out;
}

// --- layout ------------------------------------------------------------------------------

namespace {

GroupState combine(GroupState g, const GameObject& o) {
    for (auto* cg : o.getComponents<CanvasGroup>()) {
        if (!cg->enabled()) continue;
        g.alpha *= cg->alpha;
        g.interactable = g.interactable && cg->interactable;
        g.blocksRaycasts = g.blocksRaycasts && cg->blocksRaycasts;
    }
    return g;
}

}  // namespace

std::vector<UiNode> UiSystem::layout() const {
    std::vector<UiNode> out;
    const Vec2 screen = screenSize();
    struct Item {
        GameObject* object;
        Rect local;
        LayoutFrame frame;
        GroupState group;
        int depth;
    };
    for (Canvas* c : rootCanvases()) {
        std::vector<Item> stack;
        Rect local;
        LayoutFrame frame;
        canvasStep(*c, screen, local, frame);
        stack.push_back({&c->gameObject(), local, frame, groupStateOf(c->gameObject()), 0});
        // Depth first, an object before its children, children in order.
        while (!stack.empty()) {
            Item it = stack.back();
            stack.pop_back();
            out.push_back({it.object, it.local, it.frame.apply(it.local), it.frame.scale.y, it.group, it.depth});
            const auto& kids = it.object->children();
            for (size_t i = kids.size(); i-- > 0;) {
                GameObject* k = kids[i];
                if (!k->activeSelf() || k->isDestroyed()) continue;
                Item next{k, {}, {}, {}, it.depth + 1};
                layoutStep(*k, it.local, it.frame, next.local, next.frame);
                next.group = combine(it.group, *k);
                stack.push_back(next);
            }
        }
    }
    return out;
}

UiNode UiSystem::nodeOf(const GameObject& object) const {
    for (auto& n : layout())
        if (n.object == &object) return n;
    return {};
}

UiHit UiSystem::raycast(Vec2 p) const {
    UiHit hit;
    auto nodes = layout();
    for (size_t i = nodes.size(); i-- > 0;) {
        const UiNode& n = nodes[i];
        if (!n.group.blocksRaycasts || !n.screen.contains(p)) continue;
        Graphic* g = nullptr;
        for (auto* c : n.object->getComponents<Graphic>())
            if (c->enabled() && c->raycastTarget) {
                g = c;
                break;
            }
        if (!g) continue;
        hit.object = n.object;
        hit.graphic = g;
        // The press goes to the nearest widget on the way up to the canvas.
        for (GameObject* o = n.object; o && !hit.target; o = o->parent()) {
            for (auto* s : o->getComponents<Selectable>())
                if (s->enabled()) {
                    hit.target = s;
                    break;
                }
            if (o->getComponent<Canvas>() && canvasRootOf(*o) == o) break;
        }
        return hit;
    }
    return hit;
}

bool UiSystem::pointerOverInterface(int id) const {
    return std::find(overInterface_.begin(), overInterface_.end(), id) != overInterface_.end();
}

// --- focus and capture -------------------------------------------------------------------

Selectable* UiSystem::captureOf(int id) const {
    auto it = captures_.find(id);
    return it == captures_.end() ? nullptr : it->second.widget.get();
}

void UiSystem::releaseCapture(Selectable& s) {
    for (auto it = captures_.begin(); it != captures_.end();) {
        if (it->second.widget.get() == &s) {
            it = captures_.erase(it);
            s.pointerLost();
        } else {
            ++it;
        }
    }
}

// --- frame -------------------------------------------------------------------------------

PointerEvent UiSystem::eventFor(const UiNode& node, int id, Vec2 position, Vec2 pressPosition) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = position;
    e.pressPosition = pressPosition;
    e.rect = node.screen;
    e.scale = node.scale;
    return e;
}

void UiSystem::beginFrame() {
    overlay_.clear();
    if (!engine_) return;
    // A renderer installed after the interface (or replaced) is picked up here.
    attachRenderer();
    if (!engine_->hasScene()) return;
    Input* input = engine_->find<Input>();
    if (input) {
        input->update();
        routePointers(*input);
        routeKeys(*input);
    }
    updateStates(input);
}

void UiSystem::routePointers(Input& input) {
    // A widget that stopped taking input lets go of what it held.
    for (auto it = captures_.begin(); it != captures_.end();) {
        Selectable* w = it->second.widget.get();
        if (w && w->isInteractable()) {
            ++it;
            continue;
        }
        it = captures_.erase(it);
        if (w) w->pointerLost();
    }
    overInterface_.clear();
    // A copy: handlers may do anything, and the snapshot does not change within the frame.
    const std::vector<PointerState> pointers = input.pointers();
    // A held pointer can drop out of the snapshot without a release (a replay that runs out,
    // a finger whose release was never seen): it is up, though not over anything.
    std::vector<std::pair<int, Hold>> vanished;
    for (auto it = captures_.begin(); it != captures_.end();) {
        const int id = it->first;
        if (std::any_of(pointers.begin(), pointers.end(), [id](const PointerState& p) { return p.id == id; })) {
            ++it;
            continue;
        }
        vanished.emplace_back(id, it->second);
        it = captures_.erase(it);
    }
    for (auto& [id, hold] : vanished) {
        Selectable* w = hold.widget.get();
        if (!w) continue;
        Vec2 at = hold.pressPosition;  // where it was last seen
        for (const PointerState& p : input.previousFrame().pointers)
            if (p.id == id) at = p.position;
        w->pointerUp(eventFor(nodeOf(w->gameObject()), id, at, hold.pressPosition), false);
    }
    for (const PointerState& p : pointers) {
        UiHit hit = raycast(p.position);
        if (hit.object) overInterface_.push_back(p.id);
        if (p.pressed) {
            if (Selectable* old = captureOf(p.id)) releaseCapture(*old);
            // Pointing ends keyboard focus: a button clicked with the mouse must not go on
            // taking the keyboard's Submit behind the player's back.
            focus_.reset();
            keyboardMode_ = false;
            if (hit.target && hit.target->isInteractable()) {
                captures_[p.id] = Hold{hit.target, p.position};
                hit.target->pointerDown(eventFor(nodeOf(hit.target->gameObject()), p.id, p.position, p.position));
            }
        }
        auto held = captures_.find(p.id);
        if (held == captures_.end()) continue;
        Selectable* w = held->second.widget.get();
        const Vec2 pressAt = held->second.pressPosition;
        if (!w) continue;
        if (p.held && !p.pressed) {
            w->pointerDrag(eventFor(nodeOf(w->gameObject()), p.id, p.position, pressAt));
        } else if (p.released) {
            captures_.erase(held);
            // Over the widget: the top-most graphic there leads to this same widget.
            UiHit now = p.pressed ? hit : raycast(p.position);
            w->pointerUp(eventFor(nodeOf(w->gameObject()), p.id, p.position, pressAt), now.target == w);
        }
    }
}

namespace {

bool isUnder(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

struct Focusable {
    Selectable* widget;
    Vec2 center;
};

// The widgets of a scope in screen order: rows top to bottom (centres within half a row of
// 24 pixels count as one row), each left to right.
std::vector<Focusable> focusablesIn(const std::vector<UiNode>& nodes, const FocusScope* scope) {
    std::vector<Focusable> out;
    for (auto& n : nodes) {
        if (scope && !isUnder(*n.object, scope->gameObject())) continue;
        for (auto* s : n.object->getComponents<Selectable>())
            if (s->focusable() && s->isInteractable()) out.push_back({s, n.screen.center()});
    }
    std::stable_sort(out.begin(), out.end(), [](const Focusable& a, const Focusable& b) {
        const float row = 24.0f;
        const int ra = static_cast<int>(std::floor(a.center.y / row)), rb = static_cast<int>(std::floor(b.center.y / row));
        if (ra != rb) return ra < rb;
        return a.center.x < b.center.x;
    });
    return out;
}

constexpr double kRepeatDelay = 0.4;     // seconds a direction is held before it repeats
constexpr double kRepeatInterval = 0.12; // seconds between repeats
constexpr float kStickThreshold = 0.5f;  // stick deflection that counts as a direction

}  // namespace

void UiSystem::routeKeys(Input& input) {
    const std::vector<UiNode> nodes = layout();
    // The scope that holds the keys: the active one drawn last.
    FocusScope* scope = nullptr;
    for (auto& n : nodes)
        for (auto* f : n.object->getComponents<FocusScope>())
            if (f->enabled()) scope = f;
    if (scope != scope_.get()) {
        if (FocusScope* was = scope_.get()) was->lastFocused = focus_;
        // A focus the new scope already holds (a dialog that focused its own button as it
        // opened) stays; any other goes.
        Selectable* f = focus_.get();
        if (!(f && f->isInteractable() && scope && isUnder(f->gameObject(), scope->gameObject()))) focus_.reset();
        // A player on the keys keeps a focus: the new scope's first widget, or the one it had.
        if (!focus_.get() && scope && keyboardMode_ && scope->navigate) {
            Selectable* back = scope->lastFocused.get();
            if (!back) back = scope->firstSelected.get();
            if (!back) {
                auto items = focusablesIn(nodes, scope);
                if (!items.empty()) back = items.front().widget;
            }
            if (back && back->isInteractable()) focus_ = back;
        }
        scope_ = scope;
    }

    // One direction from the arrows, the d-pad or the stick; it repeats while held.
    auto held = [&](const char* action) { return input.hasAction(action) && input.actionHeld(action); };
    int dx = (held("UiRight") ? 1 : 0) - (held("UiLeft") ? 1 : 0);
    int dy = (held("UiDown") ? 1 : 0) - (held("UiUp") ? 1 : 0);
    if (dx == 0 && dy == 0) {
        const float sx = input.frame().gamepadAxes[0], sy = input.frame().gamepadAxes[1];
        if (std::fabs(sx) >= kStickThreshold || std::fabs(sy) >= kStickThreshold) {
            if (std::fabs(sx) >= std::fabs(sy))
                dx = sx > 0 ? 1 : -1;
            else
                dy = sy > 0 ? 1 : -1;  // SDL's stick y grows downward, as the screen's does
        }
    }
    if (dx != 0 && dy != 0) dy = 0;  // two at once: the horizontal one
    bool fire = false;
    if (dx != heldX_ || dy != heldY_) {
        heldX_ = dx;
        heldY_ = dy;
        heldFor_ = 0.0;
        nextRepeat_ = kRepeatDelay;
        fire = dx != 0 || dy != 0;
    } else if (dx != 0 || dy != 0) {
        heldFor_ += engine_ ? engine_->time().unscaledDeltaTime() : 0.0;
        if (heldFor_ >= nextRepeat_) {
            fire = true;
            nextRepeat_ += kRepeatInterval;
        }
    }
    int step = 0;
    if (input.hasAction("UiNext") && input.actionDown("UiNext")) step = 1;
    if (input.hasAction("UiPrevious") && input.actionDown("UiPrevious")) step = -1;
    // Without any scope, Tab still walks every widget; the arrows are left to the game.
    if (scope ? scope->navigate && (fire || step != 0) : step != 0) {
        keyboardMode_ = true;
        moveFocus(nodes, scope, scope ? (fire ? dx : 0) : 0, scope ? (fire ? dy : 0) : 0, step);
    }

    Selectable* f = focus_.get();
    if (f && f->isInteractable() && input.hasAction("Submit") && input.actionDown("Submit")) f->submit();
    const bool cancel = (input.hasAction("Cancel") && input.actionDown("Cancel")) ||
                        (input.hasAction("Menu") && input.actionDown("Menu"));
    // The scope read again: Submit may have opened or closed a dialog, but that is next
    // frame's business; Cancel goes to the scope the player saw this frame.
    if (cancel && scope_) scope_->onCancel.invoke();
}

void UiSystem::moveFocus(const std::vector<UiNode>& nodes, FocusScope* scope, int dx, int dy, int step) {
    auto items = focusablesIn(nodes, scope);
    if (items.empty()) return;
    Selectable* current = focus_.get();
    auto it = std::find_if(items.begin(), items.end(), [current](const Focusable& f) { return f.widget == current; });
    if (it == items.end()) {
        // The first key press picks the scope's first widget.
        Selectable* first = scope ? scope->firstSelected.get() : nullptr;
        const bool firstHere = std::any_of(items.begin(), items.end(), [first](const Focusable& f) { return f.widget == first; });
        focus_ = firstHere ? first : items.front().widget;
        return;
    }
    if (step != 0) {
        const long n = static_cast<long>(items.size());
        const long i = it - items.begin();
        focus_ = items[static_cast<size_t>(((i + step) % n + n) % n)].widget;
        return;
    }
    if (current->moveWithin(dx, dy)) return;
    // The nearest widget that way, favouring those straight ahead over those off to a side.
    const Vec2 from = it->center;
    const Vec2 dir{static_cast<float>(dx), static_cast<float>(dy)};
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (const Focusable& f : items) {
        if (f.widget == current) continue;
        const Vec2 v{f.center.x - from.x, f.center.y - from.y};
        const float along = v.x * dir.x + v.y * dir.y;
        if (along < 1.0f) continue;
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = f.widget;
            bestScore = score;
        }
    }
    if (best) focus_ = best;
}

void UiSystem::updateStates(Input* input) {
    Selectable* hovered = nullptr;
    // A finger does not hover; only a mouse over a widget lights it up.
    if (input && !input->isHandheld()) hovered = raycast(input->mousePosition()).target;
    for (auto& n : layout())
        for (auto* s : n.object->getComponents<Selectable>()) {
            s->setHighlighted(s == hovered || s == focus_.get());
            s->applyStateTint();
        }
}

void UiSystem::sceneUnloading(Scene&) {
    auto held = std::move(captures_);
    captures_.clear();
    for (auto& [id, h] : held)
        if (Selectable* w = h.widget.get()) w->pointerLost();
    focus_.reset();
    overInterface_.clear();
}

}  // namespace engine::ui

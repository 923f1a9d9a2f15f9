#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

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

void UiSystem::rootCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject().isDestroyed()) continue;
        if (rootOf(c->gameObject()) != &c->gameObject()) continue;  // nested: part of its parent
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject().id() < b->gameObject().id();
    });
}

// --- layout ------------------------------------------------------------------------------

uint8_t UiSystem::kindsOf(const Component& c) const {
    return kinds_.get(c, [](const Component& first) {
        uint8_t k = 0;
        if (dynamic_cast<const RectTransform*>(&first)) k |= kRect;
        if (dynamic_cast<const CanvasGroup*>(&first)) k |= kGroup;
        if (dynamic_cast<const Graphic*>(&first)) k |= kGraphic;
        if (dynamic_cast<const Selectable*>(&first)) k |= kSelectable;
        if (dynamic_cast<const FocusScope*>(&first)) k |= kScope;
        if (dynamic_cast<const Canvas*>(&first)) k |= kCanvas;
        return k;
    });
}

const GameObject* UiSystem::rootOf(const GameObject& object) const {
    const GameObject* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        for (size_t i = 0; i < o->componentCount(); ++i) {
            const Component& c = o->component(i);
            if (!(kindsOf(c) & kCanvas)) continue;
            if (c.enabled()) root = o;
            break;  // the object's first canvas decides
        }
    return root;
}

GroupState UiSystem::groupsFrom(const GameObject& object) const {
    GroupState g;
    for (const GameObject* o = &object; o; o = o->parent())
        for (size_t i = 0; i < o->componentCount(); ++i) {
            const Component& c = o->component(i);
            if (!(kindsOf(c) & kGroup) || !c.enabled()) continue;
            const auto& cg = static_cast<const CanvasGroup&>(c);
            g.alpha *= cg.alpha;
            g.interactable = g.interactable && cg.interactable;
            g.blocksRaycasts = g.blocksRaycasts && cg.blocksRaycasts;
        }
    return g;
}

void UiSystem::layoutInto(Laid& laid) const {
    laid.nodes.clear();
    laid.parent.clear();
    laid.partsEnd.clear();
    laid.parts.clear();
    const Vec2 screen = screenSize();
    rootCanvases(roots_);
    for (Canvas* c : roots_) {
        // An item holds what its parent passes down; its own rectangle, frame and groups are
        // worked out as it is taken, in the one walk over its components.
        stack_.clear();
        Rect local;
        LayoutFrame frame;
        canvasStep(*c, screen, local, frame);
        stack_.push_back({&c->gameObject(), local, frame, groupsFrom(c->gameObject()), 0, -1});
        // Depth first, an object before its children, children in order.
        while (!stack_.empty()) {
            const Item it = stack_.back();
            stack_.pop_back();
            const RectTransform* rect = nullptr;
            GroupState group = it.group;
            for (size_t i = 0; i < it.object->componentCount(); ++i) {
                Component& part = it.object->component(i);
                const uint8_t k = kindsOf(part);
                if (k == 0) continue;
                laid.parts.push_back({&part, k});
                if ((k & kRect) && !rect) rect = static_cast<const RectTransform*>(&part);
                if ((k & kGroup) && it.depth > 0 && part.enabled()) {
                    const auto* cg = static_cast<const CanvasGroup*>(&part);
                    group.alpha *= cg->alpha;
                    group.interactable = group.interactable && cg->interactable;
                    group.blocksRaycasts = group.blocksRaycasts && cg->blocksRaycasts;
                }
            }
            laid.partsEnd.push_back(static_cast<uint32_t>(laid.parts.size()));
            local = it.local;
            frame = it.frame;
            // A canvas fills the screen; everything under it sits in its parent's rectangle.
            if (it.depth > 0) layoutStep(*it.object, rect, it.local, it.frame, local, frame);
            const int index = static_cast<int>(laid.nodes.size());
            laid.nodes.push_back({it.object, local, frame.apply(local), frame.scale.y, group, it.depth});
            laid.parent.push_back(it.parent);
            const auto& kids = it.object->children();
            for (size_t i = kids.size(); i-- > 0;) {
                GameObject* k = kids[i];
                if (!k->activeSelf() || k->isDestroyed()) continue;
                stack_.push_back({k, local, frame, group, it.depth + 1, index});
            }
        }
    }
}

std::vector<UiNode> UiSystem::layout() const {
    Laid l;
    layoutInto(l);
    return std::move(l.nodes);
}

const UiSystem::Laid& UiSystem::laid() {
    if (!laidValid_) {
        layoutInto(laid_);
        laidValid_ = true;
    }
    return laid_;
}

UiNode UiSystem::nodeIn(const Laid& laid, const GameObject& object) const {
    for (auto& n : laid.nodes)
        if (n.object == &object) return n;
    return {};
}

UiNode UiSystem::nodeOf(const GameObject& object) const {
    layoutInto(scratch_);
    return nodeIn(scratch_, object);
}

UiHit UiSystem::raycastIn(const Laid& laid, Vec2 p) const {
    UiHit hit;
    for (size_t i = laid.nodes.size(); i-- > 0;) {
        const UiNode& n = laid.nodes[i];
        if (!n.group.blocksRaycasts || !n.screen.contains(p)) continue;
        Graphic* g = nullptr;
        for (uint32_t j = i ? laid.partsEnd[i - 1] : 0; j < laid.partsEnd[i] && !g; ++j) {
            const Part& part = laid.parts[j];
            if (!(part.kinds & kGraphic)) continue;
            auto* c = static_cast<Graphic*>(part.component);
            if (c->enabled() && c->raycastTarget) g = c;
        }
        if (!g) continue;
        hit.object = n.object;
        hit.graphic = g;
        // The press goes to the nearest widget on the way up to the canvas.
        for (int at = static_cast<int>(i); at >= 0 && !hit.target; at = laid.parent[static_cast<size_t>(at)]) {
            const size_t node = static_cast<size_t>(at);
            for (uint32_t j = node ? laid.partsEnd[node - 1] : 0; j < laid.partsEnd[node]; ++j) {
                const Part& part = laid.parts[j];
                if ((part.kinds & kSelectable) && part.component->enabled()) {
                    hit.target = static_cast<Selectable*>(part.component);
                    break;
                }
            }
        }
        return hit;
    }
    return hit;
}

UiHit UiSystem::raycast(Vec2 p) const {
    layoutInto(scratch_);
    return raycastIn(scratch_, p);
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
            changed();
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
    changed();
    Input* input = engine_->find<Input>();
    if (input) {
        input->update();
        routePointers(*input);
        routeKeys(*input);
    }
    updateStates(input);
    // Only this frame's routing may use it: the frame's hooks change the interface next.
    changed();
}

namespace {

bool isUnder(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

constexpr double kRepeatDelay = 0.4;     // seconds a direction is held before it repeats
constexpr double kRepeatInterval = 0.12; // seconds between repeats
constexpr float kStickThreshold = 0.5f;  // stick deflection that counts as a direction
// A scope that held the keys this long, in real seconds and in frames, was a dialog opened; a
// shorter one was hidden as its scene started (whose first frame may take long).
constexpr double kOpenAtLeast = 0.1;
constexpr int kOpenFrames = 3;
// A dialog that opens under a busy pointer (a player clicking to shoot when the death dialog
// comes up, a double click on the button that opens a confirmation) would take the next click
// as a choice nobody made: its widgets take no press for this long, in real seconds.
constexpr double kPressGuard = 0.35;

}  // namespace

void UiSystem::routePointers(Input& input) {
    // A widget that stopped taking input lets go of what it held.
    for (auto it = captures_.begin(); it != captures_.end();) {
        Selectable* w = it->second.widget.get();
        if (w && w->isInteractable()) {
            ++it;
            continue;
        }
        it = captures_.erase(it);
        if (w) {
            w->pointerLost();
            changed();
        }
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
        w->pointerUp(eventFor(nodeIn(laid(), w->gameObject()), id, at, hold.pressPosition), false);
        changed();
    }
    for (const PointerState& p : pointers) {
        UiHit hit = raycastIn(laid(), p.position);
        if (hit.object) overInterface_.push_back(p.id);
        if (p.pressed) {
            if (Selectable* old = captureOf(p.id)) releaseCapture(*old);
            // Pointing ends keyboard focus: a button clicked with the mouse must not go on
            // taking the keyboard's Submit behind the player's back.
            focus_.reset();
            keyboardMode_ = false;
            if (hit.target && hit.target->isInteractable() && !justOpenedOver(*hit.target)) {
                chosen_ = hit.target;
                captures_[p.id] = Hold{hit.target, p.position};
                hit.target->pointerDown(eventFor(nodeIn(laid(), hit.target->gameObject()), p.id, p.position, p.position));
                changed();
            }
        }
        auto held = captures_.find(p.id);
        if (held == captures_.end()) continue;
        Selectable* w = held->second.widget.get();
        const Vec2 pressAt = held->second.pressPosition;
        if (!w) continue;
        if (p.held && !p.pressed) {
            w->pointerDrag(eventFor(nodeIn(laid(), w->gameObject()), p.id, p.position, pressAt));
            changed();
        } else if (p.released) {
            captures_.erase(held);
            // Over the widget: the top-most graphic there leads to this same widget.
            UiHit now = p.pressed ? hit : raycastIn(laid(), p.position);
            w->pointerUp(eventFor(nodeIn(laid(), w->gameObject()), p.id, p.position, pressAt), now.target == w);
            changed();
        }
    }
}


// The widgets of a scope in screen order: rows top to bottom (centres within half a row of
// 24 pixels count as one row), each left to right.
std::vector<UiSystem::Focusable> UiSystem::focusablesIn(const Laid& laid, const FocusScope* scope) {
    std::vector<Focusable> out;
    for (size_t i = 0; i < laid.nodes.size(); ++i) {
        const UiNode& n = laid.nodes[i];
        if (scope && !isUnder(*n.object, scope->gameObject())) continue;
        for (uint32_t j = i ? laid.partsEnd[i - 1] : 0; j < laid.partsEnd[i]; ++j) {
            if (!(laid.parts[j].kinds & kSelectable)) continue;
            auto* s = static_cast<Selectable*>(laid.parts[j].component);
            if (s->focusable() && s->isInteractable()) out.push_back({s, n.screen.center()});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Focusable& a, const Focusable& b) {
        const float row = 24.0f;
        const int ra = static_cast<int>(std::floor(a.center.y / row)), rb = static_cast<int>(std::floor(b.center.y / row));
        if (ra != rb) return ra < rb;
        return a.center.x < b.center.x;
    });
    return out;
}

FocusScope* UiSystem::topScope(const Laid& laid) {
    // The active one drawn last.
    FocusScope* scope = nullptr;
    for (const Part& part : laid.parts)
        if ((part.kinds & kScope) && part.component->enabled()) scope = static_cast<FocusScope*>(part.component);
    return scope;
}

bool UiSystem::justOpenedOver(const Selectable& target) {
    FocusScope* top = topScope(laid());
    if (!top || !isUnder(target.gameObject(), top->gameObject())) return false;
    // Pointers are routed before the keys, so a scope that appeared this frame is not yet
    // the one holding them.
    if (top != scope_.get()) return scope_.get() && scope_->isActiveAndEnabled();
    return scopeOver_ && engine_->time().realtime() - scopeSince_ < kPressGuard;
}

void UiSystem::routeKeys(Input& input) {
    const Laid& nodes = laid();
    // The scope that holds the keys.
    FocusScope* scope = topScope(nodes);
    if (scope != scope_.get()) {
        FocusScope* was = scope_.get();
        if (was) {
            // What it had focused, or else the widget last pressed in it: the one that opened
            // whatever takes the keys now (which may already have focused a button of its own).
            // A dialog may lie inside the scope beneath it: its own widgets do not count.
            auto mineOnly = [&](Selectable* w) {
                return w && isUnder(w->gameObject(), was->gameObject()) &&
                       !(scope && isUnder(w->gameObject(), scope->gameObject()) &&
                         isUnder(scope->gameObject(), was->gameObject()));
            };
            Selectable* mine = nullptr;
            for (Selectable* w : {focus_.get(), chosen_.get()})
                if (!mine && mineOnly(w)) mine = w;
            was->lastFocused = mine;
        }
        // The scope that held the keys is still there but hidden: a dialog closed. One that
        // held them only a moment is a dialog hiding itself as its scene starts.
        const double now = engine_->time().realtime();
        const bool dialogClosed =
            was && !was->isActiveAndEnabled() && now - scopeSince_ >= kOpenAtLeast && scopeFrames_ >= kOpenFrames;
        scopeSince_ = now;
        scopeFrames_ = 0;
        scopeOver_ = scope && was && was->isActiveAndEnabled();
        // A focus the new scope already holds (a dialog that focused its own button as it
        // opened) stays; any other goes.
        Selectable* f = focus_.get();
        if (!(f && f->isInteractable() && scope && isUnder(f->gameObject(), scope->gameObject()))) focus_.reset();
        // A player on the keys keeps a focus: the new scope's first widget, or the one it had.
        // So does a desktop player when a dialog closes, so that Return works at once.
        if (!focus_.get() && scope && (keyboardMode_ || (dialogClosed && !input.isHandheld())) && scope->navigate) {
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

    ++scopeFrames_;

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
    if (f && f->isInteractable() && input.hasAction("Submit") && input.actionDown("Submit")) {
        chosen_ = f;
        f->submit();
        changed();
    }
    const bool cancel = (input.hasAction("Cancel") && input.actionDown("Cancel")) ||
                        (input.hasAction("Menu") && input.actionDown("Menu"));
    // The scope read again: Submit may have opened or closed a dialog, but that is next
    // frame's business; Cancel goes to the scope the player saw this frame.
    if (cancel && scope_) {
        scope_->onCancel.invoke();
        changed();
    }
}

void UiSystem::moveFocus(const Laid& nodes, FocusScope* scope, int dx, int dy, int step) {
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
    const bool used = current->moveWithin(dx, dy);
    changed();
    if (used) return;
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
    const Laid& nodes = laid();
    if (input && !input->isHandheld()) hovered = raycastIn(nodes, input->mousePosition()).target;
    for (size_t i = 0; i < nodes.nodes.size(); ++i) {
        const uint32_t begin = i ? nodes.partsEnd[i - 1] : 0, end = nodes.partsEnd[i];
        Graphic* firstGraphic = nullptr;
        for (uint32_t j = begin; j < end && !firstGraphic; ++j)
            if (nodes.parts[j].kinds & kGraphic) firstGraphic = static_cast<Graphic*>(nodes.parts[j].component);
        for (uint32_t j = begin; j < end; ++j) {
            if (!(nodes.parts[j].kinds & kSelectable)) continue;
            auto* s = static_cast<Selectable*>(nodes.parts[j].component);
            s->setHighlighted(s == hovered, s == focus_.get());
            // Every laid-out object is active; its canvas groups are the node's.
            s->applyStateTint(s->interactable && s->enabled() && nodes.nodes[i].group.interactable, firstGraphic);
        }
    }
}

void UiSystem::sceneUnloading(Scene&) {
    auto held = std::move(captures_);
    captures_.clear();
    for (auto& [id, h] : held)
        if (Selectable* w = h.widget.get()) w->pointerLost();
    changed();
    focus_.reset();
    chosen_.reset();
    overInterface_.clear();
}

}  // namespace engine::ui

/*
 * Turns the level's solid cells into a wall texture, keeps a list of the enemies that have been on
 * camera, and draws both with the goal and the survivor. onFrame handles the toggle and the
 * button; onLateFrame updates the seen list and then the position; MinimapView::draw reads the
 * results through the accessors. setWalls has to come before show, which activates the picture
 * only when there is a texture.
 */
#include "game/hud/Minimap.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/hud/HudLayout.h"
#include "game/missions/MissionGoals.h"
#include "game/state/InputBindings.h"

namespace {

const engine::Color kGoal{1.0f, 0.83f, 0.3f, 1.0f};
const engine::Color kZombie{0.95f, 0.25f, 0.2f, 1.0f};
const engine::Color kRim{0.06f, 0.06f, 0.09f, 1.0f};

}  // namespace

void Minimap::setWalls(int width, int height, const std::vector<bool>& solid) {
    // A mismatched size leaves the earlier texture and map size in place, and keeps the index
    // below inside `solid`.
    if (width <= 0 || height <= 0 || solid.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    mapSize_ = {static_cast<float>(width), static_cast<float>(height)};
    engine::Bitmap b(width * kCellPixels, height * kCellPixels);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Each tile covers 3 × 3 pixels: on a map 10 tiles wide, pixel (7, 4) falls in tile
            // (2, 1), index 12.
            const bool wall = solid[static_cast<size_t>(y / kCellPixels) * static_cast<size_t>(width) +
                                    static_cast<size_t>(x / kCellPixels)];
            uint8_t* p = b.at(x, y);
            // Walls light on a dark, see-through ground: they read over any part of the world.
            const uint8_t v = wall ? 205 : 22;
            p[0] = v, p[1] = v, p[2] = static_cast<uint8_t>(wall ? 200 : 30), p[3] = wall ? 235 : 150;
        }
    walls_ = engine::makeTexture(std::move(b), "minimap", false);
}

void Minimap::onStart() {
    const engine::Input* input = engine().find<engine::Input>();
    const bool handheld = input && input->isHandheld();
    const auto& prefs = engine().prefs();
    // A stored choice wins over the device's default. The default itself is not stored; only
    // toggle writes the key.
    show(prefs.hasKey(kPrefKey) ? prefs.getInt(kPrefKey, 0) == 1 : !handheld);
}

void Minimap::toggle() {
    show(!shown_);
    engine().prefs().setInt(kPrefKey, shown_ ? 1 : 0);
}

void Minimap::show(bool on) {
    shown_ = on;
    if (auto* v = view.get()) v->gameObject().setActive(on && walls_ != nullptr);
}

MissionGoals* Minimap::goals() {
    // Looked up on demand, and again while the reference is empty, so goals created after this
    // component are still found.
    if (!goals_)
        if (engine::GameObject* o = scene().find("MissionGoals")) goals_ = o->getComponent<MissionGoals>();
    return goals_.get();
}

void Minimap::onFrame() {
    const engine::Input* input = engine().find<engine::Input>();
    if (input && input->hasAction(InputBindings::kToggleMap) && input->actionDown(InputBindings::kToggleMap)) toggle();
    if (engine::GameObject* b = button.get()) {
        const bool handheld = input && input->isHandheld();
        if (b->activeSelf() != handheld) b->setActive(handheld);
    }
}

void Minimap::onLateFrame() {
    noteSeen();
    place();
}

void Minimap::noteSeen() {
    // Drop the references that have gone empty, then rebuild the address list without them: a new
    // enemy at a reused address would otherwise pass for one already seen.
    if (std::erase_if(seen_, [](const engine::ObjectRef& r) { return !r; }) > 0 || seenSorted_.size() != seen_.size()) {
        seenSorted_.clear();
        for (const auto& r : seen_) seenSorted_.push_back(r.get());
        std::sort(seenSorted_.begin(), seenSorted_.end());
    }
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    const engine::CameraView v = camera->view();
    const engine::Vec2 h = v.halfExtents();
    scene().findAllWithTag("enemy", enemies_);
    for (engine::GameObject* e : enemies_) {
        const engine::Vec2 d = e->position() - v.center;
        // Only the enemy's position counts: with half extents of (8, 4.5), one 8.2 to the side is
        // not seen yet.
        if (std::abs(d.x) > h.x || std::abs(d.y) > h.y) continue;
        auto at = std::lower_bound(seenSorted_.begin(), seenSorted_.end(), e);
        if (at != seenSorted_.end() && *at == e) continue;
        // `at` is where the address belongs, so the list stays sorted for the next binary search.
        seenSorted_.insert(at, e);
        seen_.emplace_back(e);
    }
}

void Minimap::place() {
    const engine::ui::Canvas* c = canvas.get();
    if (!c) return;
    const float scale = c->scaleFactor() > 0.0f ? c->scaleFactor() : 1.0f;
    float top = 0.0f;
    auto lowest = [&](const engine::ui::RectTransform* t) {
        // Screen rectangles are in output pixels and place takes canvas units: a bottom edge at
        // 300 with scale 1.5 counts as 200.
        if (t && t->gameObject().activeInHierarchy()) top = std::max(top, t->screenRect().max().y / scale);
    };
    for (const auto& r : above) lowest(r.get());
    if (const HudLayout* l = layout.get()) {
        lowest(l->questPanel.get());
        lowest(l->bossBar.get());
        lowest(l->notification.get());
    }
    top += kMargin * 0.5f;
    const bool withButton = button && button->activeSelf();
    if (withButton)
        if (auto* r = button->getComponent<engine::ui::RectTransform>()) r->place({0, 0}, {kMargin, top}, r->sizeDelta);
    if (auto* v = view.get())
        if (auto* r = v->gameObject().getComponent<engine::ui::RectTransform>()) {
            // Keeps the map's proportions: 100 × 60 tiles give 220 × 132 units. A zero width falls
            // back to 3/4 instead of dividing by it.
            const float height = mapSize_.x > 0 ? kWidth * mapSize_.y / mapSize_.x : kWidth * 0.75f;
            // Beside the button the map starts at 20 + 88 + 10 = 118 units, otherwise at 20.
            r->place({0, 0}, {kMargin + (withButton ? kButton + kMargin * 0.5f : 0.0f), top}, {kWidth, height});
        }
}

void MinimapView::draw(engine::Renderer& renderer, const engine::ui::DrawContext& ctx) {
    Minimap* m = minimap.get();
    // A texture exists only after setWalls has accepted a size above 0, so the divisions by `size`
    // below are never by zero.
    if (!m || !m->walls()) return;
    const engine::ui::Rect& r = ctx.rect;
    const float a = drawColor(ctx.alpha).a;
    engine::DrawOptions o;
    o.tint = {1, 1, 1, a};
    renderer.drawTexture(*m->walls(), r.min(), r.size(), o);
    renderer.drawRect(r.min(), r.size(), {0.9f, 0.9f, 0.85f, 0.8f * a});
    const engine::Vec2 size = m->mapSize();
    // World (x right, y up from the map's top at 0) to the picture's pixels.
    auto at = [&](engine::Vec2 w) {
        // On a 100 × 60 map, world (50, -15) lands half way across and a quarter down. Clamping
        // holds anything outside the map at its edge.
        return engine::Vec2{r.x + std::clamp(w.x / size.x, 0.0f, 1.0f) * r.w, r.y + std::clamp(-w.y / size.y, 0.0f, 1.0f) * r.h};
    };
    const float dot = std::max(2.0f, r.w / 70.0f);
    for (const engine::ObjectRef& z : m->seen())
        if (const engine::GameObject* o2 = z.get(); o2 && o2->activeInHierarchy())
            renderer.fillCircle(at(o2->position()), dot, {kZombie.r, kZombie.g, kZombie.b, a});
    if (MissionGoals* g = m->goals())
        if (auto target = g->target(); target && !target->zombie) {
            if (target->size.x > 0.0f && target->size.y > 0.0f) {
                // World y goes up and the picture's goes down, so the upper left corner takes
                // minus half the width but plus half the height.
                const engine::Vec2 lo = at(target->position + engine::Vec2{-target->size.x, target->size.y} * 0.5f);
                const engine::Vec2 hi = at(target->position + engine::Vec2{target->size.x, -target->size.y} * 0.5f);
                renderer.drawRect(lo, hi - lo, {kGoal.r, kGoal.g, kGoal.b, a});
                renderer.drawRect(lo + engine::Vec2{1, 1}, hi - lo - engine::Vec2{2, 2}, {kGoal.r, kGoal.g, kGoal.b, a});
            } else {
                renderer.fillCircle(at(target->position), dot * 1.9f, {kRim.r, kRim.g, kRim.b, a});
                renderer.fillCircle(at(target->position), dot * 1.4f, {kGoal.r, kGoal.g, kGoal.b, a});
            }
        }
    if (const engine::GameObject* survivor = m->scene().findWithTag("Player")) {
        // Drawn last to stay on top of the other marks; the larger dark disc goes first and leaves
        // a rim around the white one.
        renderer.fillCircle(at(survivor->position()), dot * 1.8f, {kRim.r, kRim.g, kRim.b, a});
        renderer.fillCircle(at(survivor->position()), dot * 1.3f, {1, 1, 1, a});
    }
}

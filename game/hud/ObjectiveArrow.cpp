/*
 * Every late frame onLateFrame works the arrow out afresh: it takes the goal from MissionGoals,
 * turns the survivor and the goal's nearest point into canvas units, and gets from these two
 * points the direction, the place and the choice between orbit and edge. The results go into the
 * fields the getters read and then onto the arrow image and the label. Each early way out goes
 * through hide(), so the fields and the two HUD objects change together.
 */
#include "game/hud/ObjectiveArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/hud/HudLayout.h"
#include "game/missions/MissionGoals.h"
#include "game/state/KEY.h"
#include "game/state/ModalDialogs.h"

namespace {

constexpr float kTopGap = 40.0f;     // canvas units under the lowest panel of the top row
constexpr float kLabelAway = 58.0f;  // the distance label, toward the middle from the arrow

// The point of an upright box closest to `from`; a box without an area counts as its centre. With
// centre (10, 0), size (4, 2) and from (0, 0.5), x is held to 8..12 and y to -1..1, which gives
// (8, 0.5). A point inside the box comes back unchanged.
engine::Vec2 nearestPointOf(engine::Vec2 centre, engine::Vec2 size, engine::Vec2 from) {
    if (size.x <= 0.0f || size.y <= 0.0f) return centre;
    return {std::clamp(from.x, centre.x - size.x * 0.5f, centre.x + size.x * 0.5f),
            std::clamp(from.y, centre.y - size.y * 0.5f, centre.y + size.y * 0.5f)};
}

}  // namespace

// Rounds to the nearest metre, so 12.4 gives "12 m", and 0.3, which rounds to 0, is raised to "1
// m".
std::string ObjectiveArrow::metres(float worldUnits) {
    return std::to_string(std::max(1L, std::lround(worldUnits))) + " m";
}

// Looks the object up by name until it is found once; callers must take null while it isn't there.
MissionGoals* ObjectiveArrow::goals() {
    if (!goals_)
        if (engine::GameObject* o = scene().find("MissionGoals")) goals_ = o->getComponent<MissionGoals>();
    return goals_.get();
}

// Leaves atEdge_, place_ and angle_ at their last values, so these mean something only while
// showing_ is true.
void ObjectiveArrow::hide() {
    showing_ = false;
    pointedAt_.reset();
    if (auto* a = arrow.get()) a->gameObject().setActive(false);
    if (auto* d = distance.get()) d->gameObject().setActive(false);
}

void ObjectiveArrow::onLateFrame() {
    MissionGoals* g = goals();
    engine::Camera* camera = engine::Camera::main(scene());
    engine::GameObject* survivor = scene().findWithTag("Player");
    const engine::ui::Canvas* c = canvas.get();
    if (!g || !camera || !survivor || !c || ModalDialogs::anyOpen() || KEY::hp <= 0) return hide();
    const auto target = g->target();
    if (!target) return hide();

    // Canvas units, from the top-left, y down.
    const float scale = c->scaleFactor() > 0.0f ? c->scaleFactor() : 1.0f;
    const engine::Vec2 size = c->screenSize() * (1.0f / scale);
    auto toCanvas = [&](engine::Vec2 world) {
        // The viewport runs from 0 to 1 with y up and the canvas has y down, hence 1 - v.y: a
        // point at the top of the view gets y 0.
        const engine::Vec3 v = camera->worldToViewport({world.x, world.y, 0.0f});
        return engine::Vec2{v.x * size.x, (1.0f - v.y) * size.y};
    };
    float top = 0.0f;
    // screenRect is in screen pixels, so its lower edge is divided by the scale before it is
    // compared. Missing and inactive panels take no room.
    auto lowest = [&](const engine::ui::RectTransform* t) {
        if (t && t->gameObject().activeInHierarchy()) top = std::max(top, t->screenRect().max().y / scale);
    };
    for (const auto& r : topRow) lowest(r.get());
    if (const HudLayout* l = layout.get()) {
        lowest(l->questPanel.get());
        lowest(l->bossBar.get());
    }
    // The height is kept at 1 or more, so the clamp on y below has its bounds in order even when
    // the panels reach far down.
    const engine::ui::Rect field{kSideMargin, top + kTopGap, size.x - 2 * kSideMargin,
                                 std::max(1.0f, size.y - kBottomMargin - top - kTopGap)};

    const engine::Vec2 from = survivor->position();
    const engine::Vec2 aim = nearestPointOf(target->position, target->size, from);
    const engine::Vec2 s = toCanvas(from), t = toCanvas(aim);
    engine::Vec2 d = t - s;
    const float length = d.length();
    // With the survivor inside the goal's box both points coincide and there is no direction to
    // show; this also keeps the division below away from zero.
    if (length < 1.0f) return hide();
    d = d * (1.0f / length);

    // In view: anywhere on the screen but its rim (under a readout counts; the survivor sees it).
    const engine::ui::Rect screen{kSideMargin * 0.5f, kSideMargin * 0.5f, size.x - kSideMargin, size.y - kSideMargin};
    atEdge_ = !screen.contains(t);
    if (!atEdge_) {
        place_ = s + d * kOrbit;
    } else {
        // Where the line from the survivor (held inside the field) leaves the field.
        const engine::Vec2 start{std::clamp(s.x, field.x, field.x + field.w), std::clamp(s.y, field.y, field.y + field.h)};
        // d has length 1, so each quotient is the way in canvas units to one side of the field,
        // and the smallest is the side met first. On a 1280 x 720 canvas, from (640, 360) along
        // (0.8, 0.6), the right side is 590 / 0.8 = 737.5 away and the bottom 210 / 0.6 = 350, so
        // the arrow sits at (920, 570). A component near 0 is left out, as its side is hardly ever
        // reached.
        float run = 1e9f;
        if (d.x > 1e-4f) run = std::min(run, (field.x + field.w - start.x) / d.x);
        if (d.x < -1e-4f) run = std::min(run, (field.x - start.x) / d.x);
        if (d.y > 1e-4f) run = std::min(run, (field.y + field.h - start.y) / d.y);
        if (d.y < -1e-4f) run = std::min(run, (field.y - start.y) / d.y);
        place_ = start + d * std::max(0.0f, run);
    }
    // d.y points down, so its sign is turned to get a counter-clockwise angle: a goal straight
    // below gives -90 degrees.
    angle_ = std::atan2(-d.y, d.x) * 57.29578f;
    showing_ = true;
    pointedAt_ = target->object;

    if (auto* a = arrow.get()) {
        a->gameObject().setActive(true);
        a->rotation = angle_;
        if (auto* r = a->gameObject().getComponent<engine::ui::RectTransform>()) {
            r->place({0, 0}, place_, r->sizeDelta);
            r->pivot = {0.5f, 0.5f};
        }
    }
    if (auto* label = distance.get()) {
        label->gameObject().setActive(atEdge_);
        if (atEdge_) {
            // Measured to the nearest point of the goal, not its centre, so a large goal reads as
            // close once its edge is.
            label->text = metres(engine::Vec2::distance(from, aim));
            if (auto* r = label->gameObject().getComponent<engine::ui::RectTransform>()) {
                r->place({0, 0}, place_ - d * kLabelAway, r->sizeDelta);
                r->pivot = {0.5f, 0.5f};
            }
        }
    }
}

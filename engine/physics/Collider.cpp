/*
 * Puts collider shapes into the Box2D world as fixtures and takes them out again, and answers
 * contact hooks' questions about a touch. Enabling leads to attach, which picks a body, converts
 * the shape into that body's frame and creates the fixture; disabling, destroying and reshaping go
 * through detach. fixture_ is the switch: while it is null, setters only store values for the next
 * attach. Physics hears of each arrival and departure, so its touch records, body lists and static
 * version stay in step.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Quiet, so no end hooks are handed a half-destroyed collider. Unregistering is separate because
// Physics keeps a raw pointer even while there is no fixture; its own destructor nulls physics_,
// so either may die first.
Collider::~Collider() {
    detach(/*quietly=*/true);
    if (physics_) physics_->unregisterCollider(*this);
}

void Collider::onEnable() { attach(); }
void Collider::onDisable() { detach(); }
void Collider::onDestroy() { detach(); }

// Ancestors are walked too, since an object counts as gone once anything above it is marked
// destroyed.
bool Collider::live() const {
    if (!loaded() || !isActiveAndEnabled()) return false;
    for (const GameObject* p = &gameObject(); p; p = p->parent())
        if (p->isDestroyed()) return false;
    return true;
}

// Starts at the own object and climbs, so the nearest wins; a Rigidbody without a body is passed
// over.
Rigidbody* Collider::findRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->body()) return rb;
    return nullptr;
}

void Collider::attach() {
    if (fixture_) return;
    Physics* physics = engine().find<Physics>();
    if (!physics) return;
    // Registration must come before ownBodyMade, which sorts by the registration number given
    // here.
    if (physics_ != physics) {
        if (physics_) physics_->unregisterCollider(*this);
        physics_ = physics;
        physics_->registerCollider(*this);
    }
    GameObject& o = gameObject();

    // Where this collider's object sits in the body's own frame.
    b2Body* body = nullptr;
    Vec2 localPos;
    float localRot = 0.0f;
    rigidbody_ = findRigidbody();
    if (rigidbody_) {
        body = rigidbody_->body();
        GameObject& bo = rigidbody_->gameObject();
        if (&bo != &o) {
            // Undoing the body's rotation gives body-frame coordinates: with the body at (10, 0)
            // turned 90 degrees and this object at (10, 2), the difference (0, 2) becomes (2, 0).
            localPos = (o.position() - bo.position()).rotated(-bo.rotation());
            localRot = o.rotation() - bo.rotation();
        }
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = b2Vec2(o.position().x, o.position().y);
        def.angle = o.rotation() * Vec2::kDegToRad;
        ownBody_ = physics_->world().CreateBody(&def);
        physics_->ownBodyMade(*this);
        // Records the pose as already synced, so syncOwnBodies leaves an unparented object alone
        // until its transform version changes.
        ownSyncedVersion_ = o.transformVersion();
        body = ownBody_;
    }

    Vec2 scale = o.lossyScale();
    scale = {std::fabs(scale.x), std::fabs(scale.y)};
    // Scale first, then rotate, then shift. With scale 2 and no rotation, offset 1 plus a point at
    // 0.5 lands at 3 from localPos, so offsets scale as well.
    auto toBody = [&](Vec2 p) {
        Vec2 s{p.x * scale.x, p.y * scale.y};
        return localPos + s.rotated(localRot);
    };

    b2PolygonShape poly;
    b2CircleShape circle;
    b2Shape* shapePtr = nullptr;
    switch (shape_) {
        case ColliderShape::Box: {
            Vec2 c = toBody(offset_);
            // Half extents: width 2 at scale 3 gives 3. The floor of b2_linearSlop keeps a
            // zero-sized box from becoming degenerate.
            float hx = std::max(std::fabs(size_.x) * 0.5f * scale.x, b2_linearSlop);
            float hy = std::max(std::fabs(size_.y) * 0.5f * scale.y, b2_linearSlop);
            poly.SetAsBox(hx, hy, b2Vec2(c.x, c.y), localRot * Vec2::kDegToRad);
            shapePtr = &poly;
            break;
        }
        case ColliderShape::Circle: {
            Vec2 c = toBody(offset_);
            circle.m_p = b2Vec2(c.x, c.y);
            // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (1,
            // 3) gives 1.5.
            circle.m_radius = std::max(radius_ * std::max(scale.x, scale.y), b2_linearSlop);
            shapePtr = &circle;
            break;
        }
        case ColliderShape::Polygon: {
            if (points_.size() < 3 || points_.size() > b2_maxPolygonVertices) {
                std::fprintf(stderr, "physics: polygon collider on '%s' has %zu points; it needs 3 to %d\n",
                             o.name().c_str(), points_.size(), b2_maxPolygonVertices);
                break;
            }
            b2Vec2 v[b2_maxPolygonVertices];
            float area2 = 0.0f;
            for (size_t i = 0; i < points_.size(); ++i) {
                Vec2 p = toBody(offset_ + points_[i]);
                v[i] = b2Vec2(p.x, p.y);
                const Vec2& a = points_[i];
                const Vec2& b = points_[(i + 1) % points_.size()];
                // The shoelace sum is twice the signed area (2 for a unit square); the test below
                // takes its magnitude, so winding does not matter.
                area2 += a.x * b.y - a.y * b.x;
            }
            // Box2D quietly swaps a degenerate polygon for a unit box; refuse it instead.
            if (std::fabs(area2) < 4.0f * b2_linearSlop * b2_linearSlop) {
                std::fprintf(stderr, "physics: polygon collider on '%s' has no area\n", o.name().c_str());
                break;
            }
            poly.Set(v, static_cast<int32>(points_.size()));
            shapePtr = &poly;
            break;
        }
    }
    // With no fixture made, a later detach would return early, so the body created above has to be
    // destroyed here.
    if (!shapePtr) {
        if (ownBody_) {
            physics_->ownBodyGone(*this);
            physics_->world().DestroyBody(ownBody_);
        }
        ownBody_ = nullptr;
        rigidbody_ = nullptr;
        return;
    }

    b2FixtureDef fd;
    fd.shape = shapePtr;
    fd.density = 1.0f;
    fd.friction = friction_;
    fd.restitution = bounciness_;
    fd.isSensor = isTrigger_;
    // Physics gets from a fixture back to its collider through this pointer, in filtering, queries
    // and contact events.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body->CreateFixture(&fd);
    // A new serial on every entry lets Physics drop queued events that belong to an earlier stay
    // in the world.
    serial_ = physics_->nextSerial();
    if (rigidbody_) {
        rigidbody_->colliders_.push_back(this);
        // Creating a fixture makes Box2D recompute the body's mass, so this has to follow it.
        rigidbody_->applyMass();
    }
    if (!isTrigger_ && body->GetType() == b2_staticBody) physics_->staticChanged();
}

// colliderLeaving goes first: it needs the serial still set to end the touches, and may run end
// hooks, or queue them during dispatch.
void Collider::detach(bool quietly) {
    if (!fixture_ || !physics_) return;
    physics_->colliderLeaving(*this, !quietly);
    if (!fixture_) return;  // a hook took it out already
    b2Body* body = fixture_->GetBody();
    // Read before the fixture is destroyed, and from the fixture rather than isTrigger_, which
    // setTrigger has already changed: a wall turned into a trigger still counts as a static solid
    // leaving.
    bool staticSolid = !fixture_->IsSensor() && body->GetType() == b2_staticBody;
    serial_ = 0;
    body->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (rigidbody_) {
        std::erase(rigidbody_->colliders_, this);
        rigidbody_->applyMass();
        rigidbody_ = nullptr;
    }
    if (ownBody_) {
        physics_->ownBodyGone(*this);
        physics_->world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (staticSolid) physics_->staticChanged();
}

// End hooks run inside detach and may disable or destroy the object, hence the live check before
// going back in.
void Collider::rebuild() {
    if (!fixture_) return;
    detach();
    if (live()) attach();
}

void Collider::setBox(Vec2 fullSize, Vec2 off) {
    shape_ = ColliderShape::Box;
    size_ = fullSize;
    offset_ = off;
    rebuild();
}

void Collider::setCircle(float r, Vec2 off) {
    shape_ = ColliderShape::Circle;
    radius_ = r;
    offset_ = off;
    rebuild();
}

void Collider::setPolygon(std::vector<Vec2> pts, Vec2 off) {
    shape_ = ColliderShape::Polygon;
    points_ = std::move(pts);
    offset_ = off;
    rebuild();
}

void Collider::setTrigger(bool trigger) {
    // An unchanged value must not rebuild, as that would end and restart every contact.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    rebuild();
}

void Collider::setFriction(float friction) {
    friction_ = friction;
    if (!fixture_) return;
    fixture_->SetFriction(friction);
    // Box2D mixes the two sides' friction when a contact begins: touching ones mix again.
    for (b2ContactEdge* ce = fixture_->GetBody()->GetContactList(); ce; ce = ce->next)
        if (ce->contact->GetFixtureA() == fixture_ || ce->contact->GetFixtureB() == fixture_)
            ce->contact->ResetFriction();
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (!fixture_) return;
    fixture_->SetRestitution(bounciness);
    // The list holds the contacts of the whole body, so those of its other fixtures are skipped.
    for (b2ContactEdge* ce = fixture_->GetBody()->GetContactList(); ce; ce = ce->next)
        if (ce->contact->GetFixtureA() == fixture_ || ce->contact->GetFixtureB() == fixture_)
            ce->contact->ResetRestitution();
}

// Exact float comparison works because the setters hand the same values to the fixture unchanged.
bool Collider::settingsHeld() const {
    if (!fixture_) return true;
    return fixture_->IsSensor() == isTrigger_ && fixture_->GetFriction() == friction_ &&
           fixture_->GetRestitution() == bounciness_;
}

// Box2D refreshes this box when it steps or moves the body, so a transform changed since then does
// not show; after a step it covers the path from old to new pose. Each shape used here has just
// one child, index 0.
Vec2 Collider::boundsMin() const {
    if (!fixture_) return {};
    const b2AABB& b = fixture_->GetAABB(0);
    return {b.lowerBound.x, b.lowerBound.y};
}

Vec2 Collider::boundsMax() const {
    if (!fixture_) return {};
    const b2AABB& b = fixture_->GetAABB(0);
    return {b.upperBound.x, b.upperBound.y};
}

// --- Contact --------------------------------------------------------------------------

GameObject& Contact::otherObject() const { return other_->gameObject(); }

Rigidbody* Contact::otherBody() const { return other_->attachedRigidbody(); }

Vec2 Contact::normal() const {
    if (!contact_) return {};
    b2WorldManifold wm;
    contact_->GetWorldManifold(&wm);
    Vec2 n{wm.normal.x, wm.normal.y};
    // Box2D's normal points from fixture A to B, so it is flipped when self is B: (0, 1) becomes
    // (0, -1).
    return selfIsA_ ? n : -n;
}

std::vector<Vec2> Contact::points() const {
    std::vector<Vec2> out;
    if (!contact_) return out;
    b2WorldManifold wm;
    contact_->GetWorldManifold(&wm);
    // Only the first pointCount entries of the world manifold are filled in.
    for (int i = 0; i < contact_->GetManifold()->pointCount; ++i) out.push_back({wm.points[i].x, wm.points[i].y});
    return out;
}

// A collider without a Rigidbody counts as at rest. Other at (3, 0) and self at (1, 0) give (2,
// 0); spin is not included.
Vec2 Contact::relativeVelocity() const {
    auto vel = [](const Collider& c) {
        if (Rigidbody* rb = c.attachedRigidbody()) return rb->velocity();
        return Vec2{};
    };
    return vel(*other_) - vel(*self_);
}

}  // namespace engine

#include "engine/physics/Physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// Index of a collider among its object's components: the tie-break of query order.
size_t componentIndex(const Collider& c) {
    const GameObject& o = c.gameObject();
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (&o.component(i) == &c) return i;
    return 0;
}

}  // namespace

// Box2D calls this from inside its step (world locked): only write down what happened.
class Physics::Listener final : public b2ContactListener {
public:
    explicit Listener(Physics& p) : physics_(p) {}
    void BeginContact(b2Contact* contact) override { record(true, contact); }
    void EndContact(b2Contact* contact) override { record(false, contact); }

private:
    void record(bool begin, b2Contact* contact) {
        // Outside a step Box2D only ends contacts because a fixture or body is being
        // destroyed; the collider that leaves has already ended its contacts itself.
        if (!physics_.world_->IsLocked()) return;
        Collider* a = colliderOf(contact->GetFixtureA());
        Collider* b = colliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        physics_.raw_.push_back({begin, a, b, contact});
    }
    Physics& physics_;
};

class Physics::Filter final : public b2ContactFilter {
public:
    explicit Filter(Physics& p) : physics_(p) {}
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider* a = colliderOf(fa);
        Collider* b = colliderOf(fb);
        if (!a || !b) return true;
        return physics_.layersCollide(a->gameObject().layer(), b->gameObject().layer());
    }

private:
    Physics& physics_;
};

Physics::Physics()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)) {
    for (auto& row : matrix_) row = kAllLayers;
    // A sleeping body gets no new contacts with bodies created on top of it.
    world_->SetAllowSleeping(false);
    // Box2D's own continuous collision looks at every dynamic body touching static geometry
    // on every step, and in a crowd pressed against walls that grows with the square of the
    // crowd. Only the few bodies fast enough to jump a wall need it: sweepFastBodies gives it
    // to them alone.
    world_->SetContinuousPhysics(false);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
}

void Physics::install(Engine& engine) {
    engine_ = &engine;
    engine.installService(*this);
}

void Physics::uninstall() {
    if (!engine_) return;
    engine_->uninstallService(*this);
    engine_ = nullptr;
}

Physics::~Physics() {
    uninstall();
    // Components outlive us: make them forget the world they were in.
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
        c->serial_ = 0;
    }
    ownBodyColliders_.clear();
    for (Rigidbody* r : rigidbodies_) {
        r->physics_ = nullptr;
        r->body_ = nullptr;
        r->colliders_.clear();
    }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

void Physics::registerCollider(Collider& c) {
    c.registration_ = ++registrations_;
    colliders_.push_back(&c);
}

void Physics::unregisterCollider(Collider& c) { std::erase(colliders_, &c); }

void Physics::ownBodyMade(Collider& c) {
    auto at = std::upper_bound(ownBodyColliders_.begin(), ownBodyColliders_.end(), c.registration_,
                               [](uint64_t r, const Collider* o) { return r < o->registration_; });
    ownBodyColliders_.insert(at, &c);
}

void Physics::ownBodyGone(Collider& c) { std::erase(ownBodyColliders_, &c); }
void Physics::registerBody(Rigidbody& r) {
    rigidbodies_.push_back(&r);
    if (r.interpolate_) ++interpolated_;
}

void Physics::unregisterBody(Rigidbody& r) {
    if (std::erase(rigidbodies_, &r) && r.interpolate_) --interpolated_;
}

// --- layers ---------------------------------------------------------------------------

void Physics::setLayerCollision(int a, int b, bool collide) {
    assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount);
    if (layersCollide(a, b) == collide) return;
    if (collide) {
        matrix_[a] |= layerBit(b);
        matrix_[b] |= layerBit(a);
    } else {
        matrix_[a] &= ~layerBit(b);
        matrix_[b] &= ~layerBit(a);
    }
    refilterAll();
}

bool Physics::layersCollide(int a, int b) const { return (matrix_[a] & layerBit(b)) != 0; }

void Physics::refilterAll() {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// --- queries --------------------------------------------------------------------------

std::vector<Collider*> Physics::overlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    syncTransformsToBodies();
    std::vector<Collider*> found;
    if (radius <= 0.0f) return found;

    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p.SetZero();
    b2Transform circleXf(b2Vec2(center.x, center.y), b2Rot(0.0f));

    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*> fixtures;
        bool ReportFixture(b2Fixture* f) override {
            fixtures.push_back(f);
            return true;
        }
    } query;
    b2AABB box;
    box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
    box.upperBound = b2Vec2(center.x + radius, center.y + radius);
    world_->QueryAABB(&query, box);

    for (b2Fixture* f : query.fixtures) {
        Collider* c = colliderOf(f);
        if (!c || !(layerMask & layerBit(c->gameObject().layer()))) continue;
        // The bounding box only nominates; the shapes themselves decide.
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, circleXf, f->GetBody()->GetTransform())) continue;
        found.push_back(c);
    }
    std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) {
        if (a->gameObject().id() != b->gameObject().id()) return a->gameObject().id() < b->gameObject().id();
        return componentIndex(*a) < componentIndex(*b);
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::optional<RaycastHit> Physics::raycast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) {
    syncTransformsToBodies();
    Vec2 dir = direction.normalized();
    if (maxDistance <= 0.0f || dir == Vec2{}) return std::nullopt;

    struct Ray final : b2RayCastCallback {
        uint32_t mask;
        bool triggers;
        std::optional<RaycastHit> best;
        float bestFraction = 2.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            Collider* c = colliderOf(f);
            if (!c || !(mask & (1u << c->gameObject().layer()))) return -1.0f;
            if (f->IsSensor() && !triggers) return -1.0f;
            // Box2D reports in no particular order; keep the nearest, breaking ties by id
            // so the answer does not depend on the tree's shape.
            if (fraction < bestFraction ||
                (fraction == bestFraction && best && c->gameObject().id() < best->collider->gameObject().id())) {
                bestFraction = fraction;
                best = RaycastHit{c, {p.x, p.y}, {n.x, n.y}, 0.0f};
            }
            return fraction;
        }
    } ray;
    ray.mask = layerMask;
    ray.triggers = hitTriggers;
    Vec2 end = origin + dir * maxDistance;
    world_->RayCast(&ray, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (ray.best) ray.best->distance = ray.bestFraction * maxDistance;
    return ray.best;
}

// --- the step -------------------------------------------------------------------------

void Physics::syncTransformsToBodies() {
    for (Rigidbody* r : rigidbodies_) r->pullTransform();
    syncOwnBodies();
}

void Physics::syncOwnBodies() {
    for (Collider* c : ownBodyColliders_) {
        GameObject& o = c->gameObject();
        if (o.transformVersion() == c->ownSyncedVersion_ && !o.parent()) continue;
        Vec2 p = o.position();
        float a = o.rotation() * Vec2::kDegToRad;
        b2Vec2 bp = c->ownBody_->GetPosition();
        if (bp.x != p.x || bp.y != p.y || c->ownBody_->GetAngle() != a) {
            c->ownBody_->SetTransform(b2Vec2(p.x, p.y), a);
            if (!c->isTrigger_) staticChanged();
        }
        if (o.transformVersion() != c->ownSyncedVersion_) {
            for (b2Fixture* f = c->ownBody_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
            c->ownSyncedVersion_ = o.transformVersion();
        }
    }
}

void Physics::syncBodiesToTransforms() {
    for (Rigidbody* r : rigidbodies_) {
        b2Body* b = r->body_;
        if (!b) continue;
        if (r->restoreAfterStep_) {
            b->SetLinearVelocity(b2Vec2(r->savedVelocity_.x, r->savedVelocity_.y));
            b->SetLinearDamping(r->linearDrag_);
            r->restoreAfterStep_ = false;
        }
        if (b->GetType() == b2_staticBody) continue;
        GameObject& o = r->gameObject();
        b2Vec2 p = b->GetPosition();
        float deg = b->GetAngle() * Vec2::kRadToDeg;
        if (o.position() != Vec2{p.x, p.y}) o.setPosition({p.x, p.y});
        if (o.rotation() != deg) o.setRotation(deg);
        r->syncedVersion_ = o.transformVersion();
        r->showingBetween_ = false;
    }
}

void Physics::physicsStep(float dt) {
    stepLength_ = dt;
#ifndef NDEBUG
    checkSettingsHeld();
#endif
    raw_.clear();
    sweeps_.clear();
    starts_.clear();
    // One walk of the bodies: each one's own changes touch no other body, so doing them body
    // by body leaves Box2D in the same state as doing each kind for all bodies in turn.
    for (Rigidbody* r : rigidbodies_) {
        b2Body* b = r->body_;
        if (!b) continue;
        r->pullTransform();
        if (r->hasMoveTarget_) {
            b2Vec2 v = b->GetLinearVelocity();
            r->savedVelocity_ = {v.x, v.y};
            Vec2 d = r->moveTarget_ - Vec2{b->GetPosition().x, b->GetPosition().y};
            b->SetLinearVelocity(b2Vec2(d.x / dt, d.y / dt));
            // Damping would stop it short of the target.
            b->SetLinearDamping(0.0f);
            r->hasMoveTarget_ = false;
            r->restoreAfterStep_ = true;
        }
        if (r->bullet_ && b->GetType() == b2_dynamicBody) {
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (f->IsSensor()) {
                    sweeps_.push_back({r, {b->GetPosition().x, b->GetPosition().y}});
                    break;
                }
        }
        if (r->interpolate_) {
            r->previousPosition_ = {b->GetPosition().x, b->GetPosition().y};
            r->previousAngle_ = b->GetAngle();
        }
        if (b->GetType() == b2_dynamicBody) starts_.push_back({r, {b->GetPosition().x, b->GetPosition().y}, b->GetAngle()});
    }
    // After every body, as the queries do it.
    syncOwnBodies();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    ++stepCount_;
    sweepFastBodies();
    sweepFastTriggers();
    syncBodiesToTransforms();

    events_.clear();
    gatherEvents(events_);
    dispatch(events_);
}

void Physics::checkSettingsHeld() const {
    // A setting changed straight on the Box2D body or fixture would be undone the next time
    // the component applies its own: every change goes through the component's setters.
    for (const Rigidbody* r : rigidbodies_)
        if (!r->settingsHeld()) {
            std::fprintf(stderr, "physics: the body of '%s' was changed behind its Rigidbody's setters\n",
                         r->gameObject().name().c_str());
            assert(!"a Rigidbody setting was written straight to its Box2D body");
        }
    for (const Collider* c : colliders_)
        if (!c->settingsHeld()) {
            std::fprintf(stderr, "physics: the fixture of '%s' was changed behind its Collider's setters\n",
                         c->gameObject().name().c_str());
            assert(!"a Collider setting was written straight to its Box2D fixture");
        }
}

void Physics::afterPhysicsSteps(float alpha) {
    if (interpolated_ == 0) return;
    for (Rigidbody* r : rigidbodies_) {
        b2Body* b = r->body_;
        if (!b || !r->interpolate_ || b->GetType() == b2_staticBody) continue;
        GameObject& o = r->gameObject();
        if (o.parent()) continue;
        r->pullTransform();  // a move by game code since the last step wins
        Vec2 now{b->GetPosition().x, b->GetPosition().y};
        Vec2 shown = r->previousPosition_ + (now - r->previousPosition_) * alpha;
        // Turn the short way round (within half a turn that is the difference itself, as
        // std::remainder would say).
        float turn = b->GetAngle() - r->previousAngle_;
        if (!(std::fabs(turn) <= b2_pi)) turn = std::remainder(turn, 2.0f * b2_pi);
        float degrees = (r->previousAngle_ + turn * alpha) * Vec2::kRadToDeg;
        o.setPosition(shown);
        o.setRotation(degrees);
        r->syncedVersion_ = o.transformVersion();
        r->shownPosition_ = o.position();
        r->shownRotation_ = o.rotation();
        r->showingBetween_ = true;
    }
}

namespace {

// How far a body can move in one step and still be pushed back out on the side it came
// from: the smallest distance from its solid shapes' centres to their outlines (half of
// it, for margin). Negative for a body without solid shapes, which no wall stops.
float safeTravel(b2Body* body) {
    float inner = -1.0f;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        float r = 0.0f;
        if (f->GetType() == b2Shape::e_circle) {
            r = f->GetShape()->m_radius;
        } else if (f->GetType() == b2Shape::e_polygon) {
            auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
            r = b2_maxFloat;
            for (int i = 0; i < poly->m_count; ++i)
                r = std::min(r, b2Dot(poly->m_normals[i], poly->m_vertices[i] - poly->m_centroid));
            r += poly->m_radius;
        }
        inner = inner < 0.0f ? r : std::min(inner, r);
    }
    return inner < 0.0f ? -1.0f : 0.5f * inner;
}

bool touching(b2Body* body, b2Fixture* other) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching() && (e->contact->GetFixtureA() == other || e->contact->GetFixtureB() == other))
            return true;
    return false;
}

}  // namespace

void Physics::sweepFastBodies() {
    // A dynamic body that moved farther this step than it safely can is taken back along its
    // path to where it first met a solid collider it was not already touching: static and
    // kinematic ones, and for a bullet body dynamic ones too (where they stand now). It keeps
    // its velocity, so the next step's contact stops it there, as Box2D's own would.
    for (const Start& st : starts_) {
        b2Body* body = st.body->body_;
        if (!body) continue;
        const b2Vec2 start(st.position.x, st.position.y);
        const float travel2 = b2DistanceSquared(start, body->GetPosition());
        if (travel2 < b2_linearSlop * b2_linearSlop) continue;
        const float safe = safeTravel(body);
        if (safe < 0.0f || travel2 <= safe * safe) continue;

        b2Sweep sweep;
        sweep.localCenter = body->GetLocalCenter();
        sweep.c0 = start + b2Mul(b2Rot(st.angle), sweep.localCenter);
        sweep.a0 = st.angle;
        sweep.c = body->GetWorldCenter();
        sweep.a = body->GetAngle();
        sweep.alpha0 = 0.0f;
        const b2Transform startXf(start, b2Rot(st.angle));
        const bool bullet = body->IsBullet();

        struct Query final : b2QueryCallback {
            std::vector<b2Fixture*> found;
            bool ReportFixture(b2Fixture* f) override {
                found.push_back(f);
                return true;
            }
        } query;
        float first = 1.0f;
        for (b2Fixture* mine = body->GetFixtureList(); mine; mine = mine->GetNext()) {
            if (mine->IsSensor()) continue;
            Collider* self = colliderOf(mine);
            b2AABB from, to;
            mine->GetShape()->ComputeAABB(&from, startXf, 0);
            mine->GetShape()->ComputeAABB(&to, body->GetTransform(), 0);
            b2AABB path;
            path.Combine(from, to);
            query.found.clear();
            world_->QueryAABB(&query, path);
            for (b2Fixture* f : query.found) {
                b2Body* other = f->GetBody();
                if (other == body || f->IsSensor()) continue;
                if (other->GetType() == b2_dynamicBody && !bullet) continue;
                Collider* c = colliderOf(f);
                if (self && c && !layersCollide(self->gameObject().layer(), c->gameObject().layer())) continue;
                if (touching(body, f)) continue;
                b2TOIInput in;
                in.proxyA.Set(mine->GetShape(), 0);
                in.proxyB.Set(f->GetShape(), 0);
                in.sweepA = sweep;
                in.sweepB.localCenter = other->GetLocalCenter();
                in.sweepB.c0 = in.sweepB.c = other->GetWorldCenter();
                in.sweepB.a0 = in.sweepB.a = other->GetAngle();
                in.sweepB.alpha0 = 0.0f;
                in.tMax = first;
                b2TOIOutput out;
                b2TimeOfImpact(&out, &in);
                if (out.state == b2TOIOutput::e_touching && out.t < first) first = out.t;
            }
        }
        if (first >= 1.0f) continue;
        b2Transform at;
        sweep.GetTransform(&at, first);
        body->SetTransform(at.p, at.q.GetAngle());
    }
}

void Physics::sweepFastTriggers() {
    // Box2D tests a sensor only where it stands at the start of each step, so a fast trigger
    // can jump over a thin target. For bullet bodies, what the path of this step crossed up
    // to the first wall (and the body no longer overlaps, else the next step reports it)
    // counts as a touch that began and ended within the step.
    struct Ray final : b2RayCastCallback {
        struct Hit {
            b2Fixture* fixture;
            float fraction;
        };
        std::vector<Hit> hits;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
            hits.push_back({f, fraction});
            return 1.0f;  // keep going: every crossing counts
        }
    };
    for (const Sweep& sw : sweeps_) {
        b2Body* body = sw.body->body_;
        if (!body) continue;
        b2Vec2 end = body->GetPosition();
        b2Vec2 start(sw.start.x, sw.start.y);
        if (b2DistanceSquared(start, end) < b2_linearSlop * b2_linearSlop) continue;
        Ray ray;
        world_->RayCast(&ray, start, end);
        if (ray.hits.empty()) continue;
        // Told in the order the path meets them (a fixture the ray enters and leaves is
        // reported once for each crossing: the nearest counts).
        std::sort(ray.hits.begin(), ray.hits.end(), [](const Ray::Hit& a, const Ray::Hit& b) {
            if (a.fraction != b.fraction) return a.fraction < b.fraction;
            return colliderOf(a.fixture)->serial_ < colliderOf(b.fixture)->serial_;
        });
        std::vector<b2Fixture*> met;
        for (const Ray::Hit& h : ray.hits)
            if (std::find(met.begin(), met.end(), h.fixture) == met.end()) met.push_back(h.fixture);
        for (b2Fixture* sensor = body->GetFixtureList(); sensor; sensor = sensor->GetNext()) {
            Collider* a = colliderOf(sensor);
            if (!sensor->IsSensor() || !a) continue;
            // A static solid collider outside the pass-through layer is a wall: the path
            // ends in it, and a trigger already in one at the start of the step sees
            // nothing beyond it.
            auto wall = [&](const Collider* c) {
                return c && !c->isTrigger_ && c->fixture_ && c->fixture_->GetBody()->GetType() == b2_staticBody &&
                       c->gameObject().layer() != kPassThroughLayer &&
                       layersCollide(a->gameObject().layer(), c->gameObject().layer());
            };
            const bool inWall =
                std::any_of(raw_.begin(), raw_.end(),
                            [&](const RawEvent& r) { return r.begin && ((r.a == a && wall(r.b)) || (r.b == a && wall(r.a))); }) ||
                std::any_of(touches_.begin(), touches_.end(),
                            [&](const Touch& t) { return (t.a == a && wall(t.b)) || (t.b == a && wall(t.a)); });
            if (inWall) continue;
            for (b2Fixture* f : met) {
                Collider* b = colliderOf(f);
                if (!b || f->GetBody() == body) continue;
                if (!layersCollide(a->gameObject().layer(), b->gameObject().layer())) continue;
                const bool stops = wall(b);
                bool reported = touchIndex_.count(pairKey(a->serial_, b->serial_)) ||
                                std::any_of(raw_.begin(), raw_.end(), [&](const RawEvent& r) {
                                    return (r.a == a && r.b == b) || (r.a == b && r.b == a);
                                }) ||
                                b2TestOverlap(sensor->GetShape(), 0, f->GetShape(), 0, body->GetTransform(),
                                              f->GetBody()->GetTransform());
                if (!reported) {
                    raw_.push_back({true, a, b, nullptr});
                    raw_.push_back({false, a, b, nullptr});
                }
                if (stops) break;
            }
        }
    }
}

void Physics::gatherEvents(std::vector<Event>& out) {
    // Turn Box2D's begin/end reports into the recorded touches.
    std::vector<Event> begins, ends;
    std::vector<bool> endAnnounced;
    for (const RawEvent& r : raw_) {
        uint32_t sa = r.a->serial_, sb = r.b->serial_;
        uint64_t key = pairKey(sa, sb);
        bool trigger = r.a->isTrigger_ || r.b->isTrigger_;
        auto it = touchIndex_.find(key);
        if (r.begin) {
            if (it != touchIndex_.end()) continue;
            // Ended and began again within the step (a time-of-impact sub-step): no break.
            auto again = std::find_if(ends.begin(), ends.end(), [&](const Event& e) { return e.key == key; });
            bool wasAnnounced = again != ends.end() && endAnnounced[again - ends.begin()];
            touchIndex_[key] = touches_.size();
            touches_.push_back({r.a, r.b, sa, sb, r.contact, trigger, wasAnnounced});
            if (again != ends.end()) {
                endAnnounced.erase(endAnnounced.begin() + (again - ends.begin()));
                ends.erase(again);
                for (auto& b : begins)
                    if (b.key == key) b.contact = r.contact;
                if (wasAnnounced) continue;
                if (std::any_of(begins.begin(), begins.end(), [&](const Event& b) { return b.key == key; })) continue;
            }
            begins.push_back({Kind::Begin, trigger, r.a, r.b, sa, sb, key, r.contact});
        } else {
            if (it == touchIndex_.end()) continue;
            bool announced = touches_[it->second].announced;
            removeTouch(it->second);
            if (!announced) {
                // Began and ended within this one step: both are told, but its Box2D
                // contact is going away, so the begin hooks get no manifold.
                for (auto& b : begins)
                    if (b.key == key) b.contact = nullptr;
            }
            ends.push_back({Kind::End, trigger, r.a, r.b, sa, sb, key, nullptr});
            endAnnounced.push_back(announced);
        }
    }
    auto stays = [&](bool trigger) {
        for (const Touch& t : touches_)
            if (t.announced && t.trigger == trigger)
                out.push_back({Kind::Stay, trigger, t.a, t.b, t.serialA, t.serialB, pairKey(t.serialA, t.serialB),
                               t.contact});
    };
    for (bool trigger : {true, false}) {
        for (auto& e : begins)
            if (e.trigger == trigger) out.push_back(e);
        stays(trigger);
        for (auto& e : ends)
            if (e.trigger == trigger) out.push_back(e);
    }
}

void Physics::removeTouch(size_t index) {
    uint64_t key = pairKey(touches_[index].serialA, touches_[index].serialB);
    touchIndex_.erase(key);
    if (index + 1 != touches_.size()) {
        touches_[index] = touches_.back();
        touchIndex_[pairKey(touches_[index].serialA, touches_[index].serialB)] = index;
    }
    touches_.pop_back();
}

void Physics::dispatch(std::vector<Event>& events) {
    dispatching_ = true;
    for (size_t i = 0; i < events.size(); ++i) {
        Event& e = events[i];
        // A hook earlier in this step may have taken one of the colliders out of the world.
        bool live = e.a->serial_ == e.serialA && e.b->serial_ == e.serialB;
        if (e.kind == Kind::Begin) {
            auto it = touchIndex_.find(e.key);
            if (it != touchIndex_.end()) {
                if (!live) continue;
                touches_[it->second].announced = true;
            } else if (!live) {
                continue;  // began and ended at once, then its collider left: nothing to say
            }
        } else if (e.kind == Kind::Stay) {
            // Touches are only forgotten outside the step when a collider leaves, and that
            // clears its serial: the serials tell whether the touch still holds.
            if (!live) continue;
            // Most touches in a level have nothing on either side that hears a stay.
            const uint8_t hook = e.trigger ? Component::kTriggerStayHook : Component::kContactStayHook;
            if (!mayHearStays(*e.a, hook) && !mayHearStays(*e.b, hook)) continue;
        }
        deliver(e);
        // Ends caused by the hooks just run come right after the event that caused them.
        while (!lateEnds_.empty()) {
            auto late = std::move(lateEnds_);
            lateEnds_.clear();
            for (auto& l : late) deliver(l);
        }
    }
    dispatching_ = false;
}

bool Physics::mayHearStays(Collider& c, uint8_t hook) {
    // A list with a listener in it stays worth the walk: deliverSide looks at it afresh.
    const Collider::StayListeners& s = hook == Component::kTriggerStayHook ? c.triggerStays_ : c.contactStays_;
    if (s.made && !s.components.empty()) return true;
    return !stayListeners(c, hook).empty();
}

const std::vector<Component*>& Physics::stayListeners(Collider& c, uint8_t hook) {
    Collider::StayListeners& s = hook == Component::kTriggerStayHook ? c.triggerStays_ : c.contactStays_;
    const GameObject& own = c.gameObject();
    const Rigidbody* rb = c.attachedRigidbody();
    const GameObject* body = rb && &rb->gameObject() != &own ? &rb->gameObject() : nullptr;
    const size_t bodyCount = body ? body->componentCount() : 0;
    if (s.made && s.body == rb && s.ownCount == own.componentCount() && s.bodyCount == bodyCount) return s.components;
    s.made = true;
    s.body = rb;
    s.ownCount = own.componentCount();
    s.bodyCount = bodyCount;
    s.components.clear();
    for (const GameObject* o : {&own, body}) {
        if (!o) continue;
        for (size_t i = 0; i < o->componentCount(); ++i)
            if (o->component(i).mayOverride(hook)) s.components.push_back(&o->component(i));
    }
    return s.components;
}

void Physics::deliver(const Event& e) {
    deliverSide(e, *e.a, *e.b);
    deliverSide(e, *e.b, *e.a);
}

void Physics::deliverSide(const Event& e, Collider& self, Collider& other) {
    // Box2D frees a contact as soon as either collider leaves the world, and an earlier hook
    // of this event may have taken one out: from then on the contact is not to be read.
    auto contactNow = [&]() -> b2Contact* {
        if (e.trigger || e.kind == Kind::End) return nullptr;
        bool live = e.a->serial_ == e.serialA && e.b->serial_ == e.serialB;
        return live ? e.contact : nullptr;
    };
    b2Contact* first = contactNow();
    const bool selfIsA = first && first->GetFixtureA() == self.fixture();
    // Stays are most of the events: only the components with a stay hook of their own hear them.
    const uint8_t stayHook = e.trigger ? Component::kTriggerStayHook : Component::kContactStayHook;
    if (e.kind == Kind::Stay) {
        // The same walk as below over the few components that may hear a stay.
        for (Component* c : stayListeners(self, stayHook)) {
            if (!c->mayOverride(stayHook)) continue;
            GameObject& o = c->gameObject();
            if (o.isDestroyed() || !o.activeInHierarchy()) continue;
            if (!c->enabled() || !c->loaded()) continue;
            Contact info(self, other, contactNow(), selfIsA);
            e.trigger ? c->onTriggerStay(other) : c->onContactStay(info);
        }
        return;
    }
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    for (GameObject* o : targets) {
        if (!o) continue;
        for (size_t i = 0; i < o->componentCount(); ++i) {
            if (o->isDestroyed() || !o->activeInHierarchy()) break;
            Component& c = o->component(i);
            if (!c.enabled() || !c.loaded()) continue;
            Contact info(self, other, contactNow(), selfIsA);
            switch (e.kind) {
                case Kind::Begin: e.trigger ? c.onTriggerBegin(other) : c.onContactBegin(info); break;
                case Kind::Stay: e.trigger ? c.onTriggerStay(other) : c.onContactStay(info); break;
                case Kind::End: e.trigger ? c.onTriggerEnd(other) : c.onContactEnd(info); break;
            }
        }
    }
}

void Physics::colliderLeaving(Collider& c, bool runHooks) {
    assert(!world_->IsLocked() && "a collider cannot leave the world inside the Box2D step");
    if (c.serial_ == 0) return;
    std::vector<Event> ends;
    for (size_t i = 0; i < touches_.size();) {
        Touch& t = touches_[i];
        if (t.a != &c && t.b != &c) {
            ++i;
            continue;
        }
        if (t.announced)
            ends.push_back({Kind::End, t.trigger, t.a, t.b, t.serialA, t.serialB, pairKey(t.serialA, t.serialB), nullptr});
        removeTouch(i);
    }
    if (ends.empty() || unloading_ || !runHooks) return;
    if (dispatching_) {
        lateEnds_.insert(lateEnds_.end(), ends.begin(), ends.end());
        return;
    }
    for (auto& e : ends) deliver(e);
}

void Physics::sceneUnloading(Scene&) {
    // Objects leaving with their scene end their contacts without hooks: the other side is
    // on its way out too, or is a kept object that should not hear of a world that is gone.
    unloading_ = true;
}

void Physics::sceneLoaded(Scene&) { unloading_ = false; }

}  // namespace engine

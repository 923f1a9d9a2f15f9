/*
 * Keeps one Box2D body matched to a component's settings and its object's transform. Settings live
 * in fields that the setters change and that are copied to the body when there is one. Without a
 * body, velocities wait in pending fields, which createBody puts into the new body and destroyBody
 * fills from the old one. Moves made through the transform are noticed by comparing version
 * numbers, and the pose getters take them in before reading the body. Making or destroying a body
 * also moves the colliders below it to whichever body they now belong to.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

b2BodyType toBox2D(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Goes down through children that have a Rigidbody of their own too; createBody drops their
// colliders with its findRigidbody test.
void collectColliders(GameObject& o, std::vector<Collider*>& out) {
    for (Collider* c : o.getComponents<Collider>()) out.push_back(c);
    for (GameObject* ch : o.children()) collectColliders(*ch, out);
}

}  // namespace

Rigidbody::~Rigidbody() {
    // The body goes while physics_ still points to its world. Quietly means that no collider is
    // attached elsewhere afterwards.
    destroyBody(/*quietly=*/true);
    if (physics_) physics_->unregisterBody(*this);
}

void Rigidbody::onEnable() { createBody(); }
void Rigidbody::onDisable() { destroyBody(false); }
void Rigidbody::onDestroy() { destroyBody(false); }

void Rigidbody::createBody() {
    if (body_) return;
    Physics* physics = engine().find<Physics>();
    if (!physics) return;
    // Registration outlasts disabling, so enabling again with the same service must not register a
    // second time.
    if (physics_ != physics) {
        if (physics_) physics_->unregisterBody(*this);
        physics_ = physics;
        physics_->registerBody(*this);
    }
    GameObject& o = gameObject();
    b2BodyDef def;
    def.type = toBox2D(type_);
    def.position = b2Vec2(o.position().x, o.position().y);
    def.angle = o.rotation() * Vec2::kDegToRad;
    def.linearVelocity = b2Vec2(pendingVelocity_.x, pendingVelocity_.y);
    def.angularVelocity = pendingAngularVelocity_ * Vec2::kDegToRad;
    def.allowSleep = false;
    // Lets code that holds only the b2Body find its way back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics_->world().CreateBody(&def);
    applySettings();
    syncedVersion_ = o.transformVersion();
    previousPosition_ = o.position();
    previousAngle_ = def.angle;
    showingBetween_ = false;

    // Colliders below us that were on a body of their own (or an outer one) move onto ours.
    std::vector<Collider*> found;
    collectColliders(o, found);
    for (Collider* c : found) {
        if (!c->live() || c->findRigidbody() != this) continue;
        c->detach();
        c->attach();
    }
    // applySettings ran before these fixtures were attached, so the mass is worked out again from
    // the shapes the body has now.
    applyMass();
}

void Rigidbody::destroyBody(bool quietly) {
    if (!body_) return;
    // A copy, because the list is cleared below but still needed for attaching again, and so that
    // the loop holds even if detach takes entries out of colliders_.
    auto mine = colliders_;
    for (Collider* c : mine) c->detach(quietly);
    colliders_.clear();
    if (body_ && physics_) {
        // Has to be read before DestroyBody. The next createBody starts with this motion; the spin
        // is kept in degrees, so about 3.14 rad/s is stored as 180.
        b2Vec2 v = body_->GetLinearVelocity();
        pendingVelocity_ = {v.x, v.y};
        pendingAngularVelocity_ = body_->GetAngularVelocity() * Vec2::kRadToDeg;
        physics_->world().DestroyBody(body_);
    }
    body_ = nullptr;
    // A moveTo that no step has carried out yet is dropped with the body.
    hasMoveTarget_ = false;
    restoreAfterStep_ = false;
    if (quietly) return;
    // Colliders that stay in play fall back to an outer body or one of their own.
    for (Collider* c : mine)
        if (c->live()) c->attach();
}

void Rigidbody::applySettings() {
    if (!body_) return;
    body_->SetType(toBox2D(type_));
    if (!restoreAfterStep_) body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(fixedRotation_);
    body_->SetBullet(bullet_);
    body_->SetSleepingAllowed(false);
    // Comes last because SetType and SetFixedRotation can make Box2D recompute the mass from the
    // fixtures, which would undo the mass asked for.
    applyMass();
}

// Box2D derives mass from shapes and density, while mass_ is meant to hold whatever the shapes
// are. Bodies that are not dynamic have no mass to set; theirs stays in mass_ until setType makes
// them dynamic.
void Rigidbody::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures, so that the scaling below does not build on an earlier
    // override.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    // SetMassData would turn a mass of zero or less into 1 kg, so a tiny positive one takes its
    // place.
    float m = mass_ > 0.0f ? mass_ : 1e-3f;
    if (md.mass > 0.0f) {
        // Keep the shape's distribution of mass, scaled to the mass asked for.
        float k = m / md.mass;
        // With shapes of 4 kg and inertia 2, and 1 kg asked for, k is 0.25 and the inertia becomes
        // 0.5; the centre of mass stays where it was.
        md.I *= k;
        // Assigned, not multiplied by k, so that GetMass gives back exactly m: settingsHeld
        // compares with ==.
        md.mass = m;
    } else {
        // No shape gives any mass. An inertia of zero would keep the body from turning, so a
        // disc's m·r²/2 is used: 2 kg gives 0.25.
        md.center.SetZero();
        md.mass = m;
        md.I = 0.125f * m;  // a disc of radius 0.5
    }
    body_->SetMassData(&md);
}

bool Rigidbody::settingsHeld() const {
    if (!body_) return true;
    // Must use the same floor as applyMass, or a mass of zero would be reported as changed.
    const float mass = mass_ > 0.0f ? mass_ : 1e-3f;
    return body_->GetType() == toBox2D(type_) &&
           (restoreAfterStep_ || body_->GetLinearDamping() == linearDrag_) &&
           body_->GetAngularDamping() == angularDrag_ && body_->IsFixedRotation() == fixedRotation_ &&
           body_->IsBullet() == bullet_ && (type_ != BodyType::Dynamic || body_->GetMass() == mass);
}

void Rigidbody::setType(BodyType t) {
    type_ = t;
    if (!body_) return;
    // Read before applySettings overwrites it. Only going to or from Static is reported; Dynamic
    // to Kinematic is not.
    bool wasStatic = body_->GetType() == b2_staticBody;
    applySettings();
    if (wasStatic != (t == BodyType::Static) && physics_) physics_->staticChanged();
}
void Rigidbody::setMass(float kilograms) {
    mass_ = kilograms;
    applyMass();
}
void Rigidbody::setLinearDrag(float perSecond) {
    linearDrag_ = perSecond;
    // Inside a moveTo step the drag is set aside; the step's end puts this one back.
    if (body_ && !restoreAfterStep_) body_->SetLinearDamping(perSecond);
}
void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    if (body_) body_->SetAngularDamping(perSecond);
}
void Rigidbody::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_) {
        body_->SetFixedRotation(fixed);
        // SetFixedRotation resets the mass data to what the fixtures give.
        applyMass();
    }
}
void Rigidbody::setBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}
void Rigidbody::setInterpolate(bool interpolate) {
    // Also keeps the interpolated_ count right, since a repeated call would count this body twice.
    if (interpolate_ == interpolate) return;
    interpolate_ = interpolate;
    if (physics_) {
        if (interpolate)
            ++physics_->interpolated_;
        else
            --physics_->interpolated_;
    }
    if (!body_) return;
    if (interpolate) {
        // Glide from where it stands now, not from a pose of long ago.
        previousPosition_ = {body_->GetPosition().x, body_->GetPosition().y};
        previousAngle_ = body_->GetAngle();
    } else if (showingBetween_) {
        // Take in a move game code made since the last pose shown, then show the body itself.
        pullTransform();
        GameObject& o = gameObject();
        o.setPosition({body_->GetPosition().x, body_->GetPosition().y});
        o.setRotation(body_->GetAngle() * Vec2::kRadToDeg);
        // Taken after both writes, so that they are not mistaken for a move by game code.
        syncedVersion_ = o.transformVersion();
        showingBetween_ = false;
    }
}

// Const because the getters need it, though it moves the Box2D body and updates mutable fields.
// Callers make sure that body_ is set.
void Rigidbody::pullChangedTransform() const {
    const GameObject& o = gameObject();
    syncedVersion_ = o.transformVersion();
    Vec2 p = o.position();
    float a = o.rotation() * Vec2::kDegToRad;
    const b2Vec2& bp = body_->GetPosition();
    // Position and angle are judged separately. If x is shown as 4.5 while the body is at 5 and
    // game code only turns the object, x still equals the shown value, so the body's 5 is kept and
    // it is not pulled back by 0.5.
    if (showingBetween_) {
        // The transform shows a pose between steps: only what game code set since counts.
        if (p == shownPosition_) p = {bp.x, bp.y};
        if (o.rotation() == shownRotation_) a = body_->GetAngle();
        showingBetween_ = false;
    }
    if (bp.x != p.x || bp.y != p.y || body_->GetAngle() != a) {
        body_->SetTransform(b2Vec2(p.x, p.y), a);
        // A move by game code is a jump, not something to glide across.
        previousPosition_ = p;
        previousAngle_ = a;
        if (body_->GetType() == b2_staticBody && physics_) physics_->staticChanged();
    }
    // The version also grows when the layer changes: let the filter look again.
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

Vec2 Rigidbody::position() const {
    if (!body_) return gameObject().position();
    pullTransform();
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

// Writes the transform first and lets pullTransform carry it to the body, so a teleport takes the
// same path as a move made directly on the object.
void Rigidbody::setPosition(Vec2 p) {
    gameObject().setPosition(p);
    if (!body_) return;
    pullTransform();
}

// With a body this only records the target for the next step; without one there is no step to wait
// for, so the object jumps at once.
void Rigidbody::moveTo(Vec2 p) {
    if (!body_) {
        gameObject().setPosition(p);
        return;
    }
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

float Rigidbody::rotation() const {
    if (!body_) return gameObject().rotation();
    pullTransform();
    return body_->GetAngle() * Vec2::kRadToDeg;
}

void Rigidbody::setRotation(float degrees) {
    gameObject().setRotation(degrees);
    if (!body_) return;
    pullTransform();
}

Vec2 Rigidbody::velocity() const {
    if (!body_) return pendingVelocity_;
    // Inside a moveTo step the velocity the game set is the one it reads back.
    if (restoreAfterStep_) return savedVelocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec2 v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    // Both are written: the saved value is what velocity() returns during a moveTo step, and the
    // body itself changes speed at once.
    if (restoreAfterStep_) savedVelocity_ = v;
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody::angularVelocity() const {
    if (!body_) return pendingAngularVelocity_;
    return body_->GetAngularVelocity() * Vec2::kRadToDeg;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    if (!body_) {
        pendingAngularVelocity_ = degreesPerSecond;
        return;
    }
    body_->SetAngularVelocity(degreesPerSecond * Vec2::kDegToRad);
}

void Rigidbody::addForce(Vec2 force, ForceMode mode) {
    if (!body_) {
        // An impulse changes velocity by impulse / mass, so 6 on a mass of 2 adds 3 to the
        // velocity the body will start with. A Force is dropped, as it would act only during a
        // step.
        if (mode == ForceMode::Impulse && mass_ > 0.0f) pendingVelocity_ += force / mass_;
        return;
    }
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else
        body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody::addTorque(float torque, ForceMode mode) {
    // Without a body both modes are dropped, since the inertia that turns torque into spin comes
    // from the body.
    if (!body_) return;
    if (mode == ForceMode::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

}  // namespace engine

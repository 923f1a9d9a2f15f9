#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec2.h"

class b2Body;

namespace engine {

class Collider;
class Physics;

enum class BodyType { Dynamic, Kinematic, Static };

// How addForce applies its vector.
enum class ForceMode {
    Force,    // newtons, acting through the whole of the next physics step only
    Impulse,  // newton-seconds, changing the velocity at once
};

// One Box2D body. Its object's transform and the body stay in step both ways: setting the
// transform moves the body before the next physics step, and after every step the
// transform follows the body. Colliders on the object or on its children (that have no
// body of their own) become this body's fixtures.
//
// Every setting has one way in, its setter, and it takes effect whenever it is called:
// during scene set-up it is kept for the body to be made with, later it changes the live
// body at once. Angles are degrees, counter-clockwise.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    BodyType type() const { return type_; }
    void setType(BodyType t);
    // Kilograms, whatever the colliders' size (default 1).
    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Box2D linear damping, 1/s (default 0).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float perSecond);
    // Box2D angular damping, 1/s (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    // The body never turns by itself (default off).
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    // Continuous collision against dynamic bodies too; a trigger collider on a bullet body
    // also reports what its path crossed within a step (begin and end in that step).
    bool bullet() const { return bullet_; }
    void setBullet(bool bullet);
    // Shown between its last two physics steps, so it glides at any frame rate instead of
    // jumping on the frames that hold a step. The object's transform then lags the body by
    // up to one step; position() and velocity() always read the body. Root objects only.
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool interpolate);

    // World position of the body.
    Vec2 position() const;
    // Teleports the body (and its object) there now.
    void setPosition(Vec2 p);
    // Moves the body to p within the next physics step, colliding on the way: for that one
    // step the body gets the velocity that carries it to p (drag set aside), and its
    // previous velocity is given back after the step. The last call before a step wins.
    void moveTo(Vec2 p);
    bool hasMoveTarget() const { return hasMoveTarget_; }

    float rotation() const;            // degrees
    void setRotation(float degrees);   // turns the body (and its object) now

    Vec2 velocity() const;                     // world units per second
    void setVelocity(Vec2 v);
    float angularVelocity() const;             // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addImpulse(Vec2 impulse) { addForce(impulse, ForceMode::Impulse); }
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    // The Box2D body while the component is enabled and a Physics service exists.
    b2Body* body() const { return body_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Collider;
    friend class Physics;
    void createBody();
    void destroyBody(bool quietly);
    void applySettings();
    void applyMass();
    // Pushes a transform set by game code into the body. Read before every body query, so
    // the common case (nothing set) stays inline.
    void pullTransform() const {
        if (body_ && gameObject().transformVersion() != syncedVersion_) pullChangedTransform();
    }
    void pullChangedTransform() const;

    // Debug builds check every step that the live body still holds the settings (nothing
    // changed it behind the setters' back through body()).
    bool settingsHeld() const;

    // What every physics step reads comes first.
    b2Body* body_ = nullptr;
    mutable uint64_t syncedVersion_ = 0;
    bool hasMoveTarget_ = false;
    bool restoreAfterStep_ = false;
    bool bullet_ = false;
    bool interpolate_ = false;
    mutable bool showingBetween_ = false;
    bool fixedRotation_ = false;
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;

    Physics* physics_ = nullptr;
    std::vector<Collider*> colliders_;
    Vec2 pendingVelocity_;
    float pendingAngularVelocity_ = 0.0f;
    Vec2 moveTarget_;
    // Kept across a moveTo step.
    Vec2 savedVelocity_;
    // Interpolation: the pose before the last step, and the pose last written for display.
    // Mutable: reading the position first takes in a move made by game code.
    mutable Vec2 previousPosition_;
    mutable float previousAngle_ = 0.0f;  // radians
    Vec2 shownPosition_;
    float shownRotation_ = 0.0f;  // degrees
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;

namespace engine {

class GameObject;
class Physics;
class Rigidbody;

enum class ColliderShape { Box, Circle, Polygon };

// One Box2D fixture. It belongs to the nearest enabled Rigidbody on its object or an
// ancestor; without one it gets a static body of its own, placed at its object. A trigger
// collider reports trigger contacts and never pushes; a solid one reports solid contacts.
// Disabling it (setEnabled(false)), deactivating or destroying its object takes it out of
// the world and ends its contacts. Sizes are in world units before the object's scale.
// Every setting has one way in, its setter, which takes effect whenever it is called: kept
// for the fixture to be made with, or applied to the live fixture at once.
class Collider final : public Component {
public:
    ~Collider() override;

    ColliderShape shape() const { return shape_; }
    // Box: full width and height (default 1 x 1).
    Vec2 size() const { return size_; }
    // Circle (default 0.5).
    float radius() const { return radius_; }
    // Polygon: convex, 3 to 8 points, counter-clockwise.
    const std::vector<Vec2>& points() const { return points_; }
    // Centre of the shape in the object's space.
    Vec2 offset() const { return offset_; }
    // Reshape; an attached collider is rebuilt at once (its contacts end and begin anew).
    void setBox(Vec2 fullSize, Vec2 offset = {});
    void setCircle(float radius, Vec2 offset = {});
    void setPolygon(std::vector<Vec2> points, Vec2 offset = {});

    // A trigger reports trigger contacts and never pushes (default off). Changing it on an
    // attached collider rebuilds it (its contacts end and begin anew).
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Box2D friction, 0 and up (default 0.4); touching contacts take the new value at once.
    float friction() const { return friction_; }
    void setFriction(float friction);
    // Box2D restitution, 0 (no bounce) to 1 (default 0); touching contacts take it at once.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider moves with (null for one with a static body of its own).
    Rigidbody* attachedRigidbody() const { return rigidbody_; }
    // In the world now.
    bool attached() const { return fixture_ != nullptr; }
    b2Fixture* fixture() const { return fixture_; }
    // World-space bounding box; both zero when not attached.
    Vec2 boundsMin() const;
    Vec2 boundsMax() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics;
    friend class Rigidbody;
    void attach();
    void detach(bool quietly = false);
    void rebuild();
    bool live() const;
    Rigidbody* findRigidbody() const;

    // Debug builds check every step that the live fixture still holds the settings.
    bool settingsHeld() const;

    ColliderShape shape_ = ColliderShape::Box;
    Vec2 size_{1.0f, 1.0f};
    float radius_ = 0.5f;
    std::vector<Vec2> points_;
    Vec2 offset_;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    Physics* physics_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    b2Body* ownBody_ = nullptr;      // the static body of a collider without a Rigidbody
    b2Fixture* fixture_ = nullptr;
    uint32_t serial_ = 0;            // fresh each time it enters the world
    uint64_t ownSyncedVersion_ = 0;
    uint64_t registration_ = 0;      // when it came to know its Physics: the order of its lists

    // The components that may hear this collider's stays, its object's then its body's (see
    // Physics::stayListeners), one list for contact stays and one for trigger stays.
    struct StayListeners {
        bool made = false;
        const Rigidbody* body = nullptr;  // the body and the component counts it was made with
        size_t ownCount = 0, bodyCount = 0;
        std::vector<Component*> components;
    };
    StayListeners contactStays_, triggerStays_;
};

// What a solid contact hook is told. `self` is the collider whose side the hook is on.
class Contact {
public:
    Contact(Collider& self, Collider& other, b2Contact* contact, bool selfIsA)
        : self_(&self), other_(&other), contact_(contact), selfIsA_(selfIsA) {}

    Collider& self() const { return *self_; }
    Collider& other() const { return *other_; }
    GameObject& otherObject() const;
    Rigidbody* otherBody() const;
    // Unit normal pointing from self toward other; zero when the contact has ended.
    Vec2 normal() const;
    // Up to two world points of the contact manifold; none when the contact has ended.
    std::vector<Vec2> points() const;
    // Velocity of other relative to self, at their centres.
    Vec2 relativeVelocity() const;

private:
    Collider* self_;
    Collider* other_;
    b2Contact* contact_;
    bool selfIsA_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Vec2.h"

class b2World;
class b2Contact;

namespace engine {

class Collider;
class Rigidbody;

// The first collider a ray meets.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;         // world units
    Vec2 normal;        // unit vector out of the surface that was hit
    float distance = 0; // world units from the ray's origin
};

// The 2D physics world (Box2D 2.4, no gravity, sleeping off): an engine service and an
// engine system, installed like every other (install, uninstall or the destructor). It
// must die before the engine does.
//
// One physics step (called by the engine after every component's onPhysicsStep):
//   1. objects whose transform was set since the last step move their bodies there;
//   2. pending moveTo targets become velocities for this step;
//   3. Box2D runs one step, without its own continuous collision; a dynamic body that went
//      farther than half its solid shapes' inner radius is taken back to the first solid
//      collider on its path (static or kinematic; dynamic too for a bullet body), and a
//      trigger on a bullet body is told what its path crossed, nearest first, up to the
//      first wall (a static solid collider outside the pass-through layer) and nothing
//      when it starts the step in one;
//   4. the transforms of dynamic and kinematic bodies follow their bodies;
//   5. the contacts gathered in the step are handed to the hooks, in this order:
//      trigger begin, trigger stay, trigger end, solid begin, solid stay, solid end.
//      "Stay" runs once per step for each contact that was already touching before the
//      step and still is; a contact that begins in a step first stays in the next one.
//
// Contact hooks go to enabled, loaded components of objects that are active and not yet
// destroyed: first the components of the collider's own object, then those of the body's
// object when the collider sits on a child. A disabled component gets no contact hooks,
// like it gets no other hooks. Hooks may create, deactivate and destroy objects, and
// disable colliders: a collider that leaves the world ends its contacts at once (the other
// side's end hooks run), and events still queued for it in the same step are dropped.
class Physics final : public EngineSystem {
public:
    static constexpr int kLayerCount = 32;
    // Rays and default overlap queries do not see this layer; a body can be told to pass
    // through it with setLayerCollision.
    static constexpr int kPassThroughLayer = 2;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultQueryMask = ~(1u << kPassThroughLayer);
    // Box2D's solver passes a step: its recommended 8 for velocities and 3 for positions.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;
    // Leaves the engine and makes every collider and body forget this world.
    ~Physics() override;

    // Provides this as the engine's Physics service and adds it as a system.
    void install(Engine& engine);
    // Leaves the engine it was installed in (also done by the destructor).
    void uninstall();

    // --- layers --------------------------------------------------------------------
    // Whether colliders on layers a and b touch at all (solid or trigger). All pairs touch
    // by default. Existing contacts between pairs switched off end at the next step.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    static constexpr uint32_t layerBit(int layer) { return 1u << layer; }

    // --- queries (triggers included; disabled colliders are never seen) ---------------
    // Every collider whose shape overlaps the circle exactly (not by bounding box), each
    // once, ordered by object id then by the collider's place among its object's
    // components.
    std::vector<Collider*> overlapCircle(Vec2 center, float radius,
                                         uint32_t layerMask = kDefaultQueryMask);
    // The first collider along the ray within maxDistance, or nothing.
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                      uint32_t layerMask = kDefaultQueryMask,
                                      bool hitTriggers = true);

    // Grows whenever a static solid collider appears, disappears or moves: navigation
    // rebuilds its grid when it changes.
    uint64_t staticVersion() const { return staticVersion_; }
    // Physics steps run so far.
    uint64_t stepCount() const { return stepCount_; }
    // Contacts (trigger and solid) touching now.
    size_t touchingCount() const { return touches_.size(); }

    b2World& world() { return *world_; }

    // --- EngineSystem --------------------------------------------------------------
    void physicsStep(float dt) override;
    void afterPhysicsSteps(float alpha) override;
    void sceneUnloading(Scene& scene) override;
    void sceneLoaded(Scene& scene) override;

private:
    friend class Collider;
    friend class Rigidbody;
    class Listener;
    class Filter;

    struct Touch {
        Collider* a;
        Collider* b;
        uint32_t serialA, serialB;
        b2Contact* contact;  // valid while the touch is recorded; null if unknown
        bool trigger;
        bool announced;      // its begin hooks have been handed out
    };
    enum class Kind : uint8_t { Begin, Stay, End };
    struct Event {
        Kind kind;
        bool trigger;
        Collider* a;
        Collider* b;
        uint32_t serialA, serialB;
        uint64_t key;
        b2Contact* contact;  // solid begin and stay only
    };
    struct RawEvent {
        bool begin;
        Collider* a;
        Collider* b;
        b2Contact* contact;
    };

    static uint64_t pairKey(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
    }
    uint32_t nextSerial() { return ++serial_; }
    void syncTransformsToBodies();
    void syncOwnBodies();
    void syncBodiesToTransforms();
    void sweepFastBodies();
    void sweepFastTriggers();
    void gatherEvents(std::vector<Event>& out);
    void dispatch(std::vector<Event>& events);
    void deliver(const Event& e);
    // Some component that would be told of this stay may have a hook for it.
    // The components of `c`'s object, then of its body's object, whose class may override
    // the stay hook `hook`: made once and again only when one of those objects has a new
    // component (components never leave an object) or the collider another body.
    const std::vector<Component*>& stayListeners(Collider& c, uint8_t hook);
    // Whether a stay of `c` may have a listener on its side, as cheaply as can be told.
    bool mayHearStays(Collider& c, uint8_t hook);
    void deliverSide(const Event& e, Collider& self, Collider& other);
    void removeTouch(size_t index);
    // A collider is leaving the world: end its contacts (outside the Box2D step).
    void colliderLeaving(Collider& c, bool runHooks);
    void staticChanged() { ++staticVersion_; }
    void refilterAll();
    void checkSettingsHeld() const;
    void registerCollider(Collider& c);
    void unregisterCollider(Collider& c);
    void ownBodyMade(Collider& c);
    void ownBodyGone(Collider& c);
    void registerBody(Rigidbody& r);
    void unregisterBody(Rigidbody& r);

    Engine* engine_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    uint32_t matrix_[kLayerCount];
    uint32_t serial_ = 0;
    uint64_t staticVersion_ = 1;
    uint64_t stepCount_ = 0;
    float stepLength_ = 0.02f;
    bool dispatching_ = false;
    bool unloading_ = false;
    std::vector<RawEvent> raw_;
    struct Sweep {
        Rigidbody* body;
        Vec2 start;
    };
    std::vector<Sweep> sweeps_;
    struct Start {
        Rigidbody* body;
        Vec2 position;
        float angle;  // radians
    };
    std::vector<Start> starts_;  // every dynamic body's pose before the step
    std::vector<Touch> touches_;
    std::unordered_map<uint64_t, size_t> touchIndex_;
    std::vector<Event> events_;     // reused between steps
    std::vector<Event> lateEnds_;   // ends caused by hooks during dispatch
    std::vector<Collider*> colliders_;   // every collider that knows this world
    // Those with a static body of their own, the only ones a step has to look at, kept in the
    // order of colliders_ so bodies move in the same order as when all were walked.
    std::vector<Collider*> ownBodyColliders_;
    uint64_t registrations_ = 0;
    std::vector<Rigidbody*> rigidbodies_;
    size_t interpolated_ = 0;  // of rigidbodies_, those shown between steps
};

}  // namespace engine

// A small world for physics tests: an engine with a Physics service, a scene built in code,
// and stepping by whole physics steps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace testphys {

using namespace engine;

// Writes every hook it receives as "id.hook:otherName" into a shared log.
class HookLog final : public Component {
public:
    // Keeps a pointer to the caller's log, so several components can write into one list and show
    // their order relative to each other. Step lines are off unless asked for.
    HookLog(std::vector<std::string>& log, std::string id, bool steps = false)
        : log_(&log), id_(std::move(id)), steps_(steps) {}

    void onPhysicsStep() override {
        if (steps_) put("step", "");
        // Runs whether or not step lines are logged.
        if (onStep) onStep(*this);
    }
    void onTriggerBegin(Collider& o) override {
        // Logged before the callback, so the line and the name are taken before the callback can
        // disable or destroy anything. Stay and end hooks have no callback.
        put("triggerBegin", o.gameObject().name());
        if (onTrigger) onTrigger(*this, o);
    }
    void onTriggerStay(Collider& o) override { put("triggerStay", o.gameObject().name()); }
    void onTriggerEnd(Collider& o) override { put("triggerEnd", o.gameObject().name()); }
    void onContactBegin(Contact& c) override {
        put("contactBegin", c.otherObject().name());
        if (onContact) onContact(*this, c);
    }
    void onContactStay(Contact& c) override { put("contactStay", c.otherObject().name()); }
    void onContactEnd(Contact& c) override { put("contactEnd", c.otherObject().name()); }

    std::function<void(HookLog&)> onStep;
    std::function<void(HookLog&, Collider&)> onTrigger;
    std::function<void(HookLog&, Contact&)> onContact;

private:
    void put(const char* hook, const std::string& other) {
        // Id "mover" with hook "triggerBegin" and other "zone" gives "mover.triggerBegin:zone". An
        // empty other drops the colon, as in "mover.step".
        log_->push_back(id_ + "." + hook + (other.empty() ? "" : ":" + other));
    }
    std::vector<std::string>* log_;
    std::string id_;
    bool steps_;
};

class PhysicsTest : public ::testing::Test {
protected:
    // Builds the scene before returning, so pointers assigned in the build function can be used
    // straight away. A test may call it again to replace scene 0.
    void load(std::function<void(Scene&)> build) {
        engine.scenes().add(0, std::move(build));
        engine.loadSceneNow(0);
    }
    // One frame that holds exactly one physics step.
    void step(int n = 1) {
        // Separate frames matter: objects destroyed in one step are gone before the next, unlike
        // two steps run inside a single frame.
        for (int i = 0; i < n; ++i) engine.frame(Time::kPhysicsStep);
    }
    Scene& scene() { return engine.scene(); }

    // Has no Rigidbody, so the collider is static. The size is the full width and height: {1, 4}
    // at the origin spans x -0.5 to 0.5.
    static GameObject& box(Scene& s, const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        GameObject& o = s.createObject(name);
        o.setPosition(at);
        auto& c = o.addComponent<Collider>();
        c.setBox(size);
        c.setTrigger(trigger);
        return o;
    }
    static GameObject& ball(Scene& s, const std::string& name, Vec2 at, float radius, bool trigger = false,
                            BodyType type = BodyType::Dynamic) {
        GameObject& o = s.createObject(name);
        o.setPosition(at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setType(type);
        auto& c = o.addComponent<Collider>();
        c.setCircle(radius);
        c.setTrigger(trigger);
        return o;
    }

    // Installed before a test body can load a scene.
    PhysicsTest() { physics.install(engine); }

    Engine engine;
    Physics physics;
    std::vector<std::string> log;
};

}  // namespace testphys

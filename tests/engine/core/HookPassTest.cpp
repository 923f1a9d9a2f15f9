// The per-step and per-frame passes visit only the components that may override a hook,
// and still in creation order: a skipped hook must be one that does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

// Overrides every skippable hook in public.
class AllHooks : public Component {
public:
    explicit AllHooks(std::string id) : id_(std::move(id)) {}
    void onPhysicsStep() override { calls.push_back(id_ + ".step"); }
    void onFrame() override { calls.push_back(id_ + ".frame"); }
    void onLateFrame() override { calls.push_back(id_ + ".late"); }
    void onOverlay() override { calls.push_back(id_ + ".overlay"); }

protected:
    std::string id_;
};

// Inherits its hooks from a class between it and Component.
class Derived final : public AllHooks {
public:
    using AllHooks::AllHooks;
};

// Overrides one hook, privately.
class PrivateFrame final : public Component {
    void onFrame() override { calls.push_back("private.frame"); }
};

// Overrides none of them.
class NoHooks final : public Component {
public:
    void onStart() override { calls.push_back("none.start"); }
};

// Adds a component to an older object, and destroys its own object, from its frame hook.
class Meddler final : public Component {
public:
    GameObject* older = nullptr;
    void onFrame() override {
        calls.push_back("meddler.frame");
        if (older && !added_) {
            added_ = true;
            older->addComponent<AllHooks>("added");
        } else if (added_) {
            scene().destroy(gameObject());
        }
    }

private:
    bool added_ = false;
};

class HookPassTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    void load(SceneManager::Builder b, int index = 0) {
        engine.scenes().add(index, std::move(b));
        engine.loadSceneNow(index);
    }
    // One frame holding exactly one physics step, then the overlay.
    void frame() {
        engine.frame(Time::kPhysicsStep);
        engine.runOverlay();
    }
    Engine engine;
};

TEST_F(HookPassTest, OnlyTheEmptyDefaultsAreSkippedWhateverWayAClassOverrides) {
    static_assert(detail::inheritedHooks<NoHooks>() ==
                  (Component::kPhysicsStepHook | Component::kFrameHook | Component::kLateFrameHook |
                   Component::kOverlayHook | Component::kTriggerStayHook | Component::kContactStayHook));
    static_assert((detail::inheritedHooks<Derived>() & Component::kFrameHook) == 0);
    static_assert((detail::inheritedHooks<PrivateFrame>() & Component::kFrameHook) == 0);
    load([](Scene& s) {
        GameObject& o = s.createObject("o");
        o.addComponent<NoHooks>();
        o.addComponent<Derived>("derived");
        o.addComponent<PrivateFrame>();
    });
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"none.start", "derived.step", "derived.frame", "private.frame",
                                               "derived.late", "derived.overlay"}));
}

TEST_F(HookPassTest, HooksRunInCreationOrderForComponentsAddedLaterAndObjectsKeptAcrossALoad) {
    load([](Scene& s) {
        GameObject& a = s.createObject("a");
        a.addComponent<AllHooks>("a");
        s.createObject("b").addComponent<AllHooks>("b");
        s.createObject("meddler").addComponent<Meddler>().older = &a;
        s.keepAcrossLoads(a);
    });
    frame();  // the meddler gives "a" a second component: it starts before the next frame
    EXPECT_EQ(calls, (std::vector<std::string>{"a.step", "b.step", "a.frame", "b.frame", "meddler.frame", "a.late",
                                               "b.late", "a.overlay", "b.overlay"}));
    calls.clear();
    frame();  // the meddler destroys itself at the end of this frame
    EXPECT_EQ(calls, (std::vector<std::string>{"a.step", "added.step", "b.step", "a.frame", "added.frame",
                                               "b.frame", "meddler.frame", "a.late", "added.late", "b.late",
                                               "a.overlay", "added.overlay", "b.overlay"}));
    calls.clear();
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.step", "added.step", "b.step", "a.frame", "added.frame",
                                               "b.frame", "a.late", "added.late", "b.late", "a.overlay",
                                               "added.overlay", "b.overlay"}));

    // The kept object comes first in the next scene, its hooks still called.
    load([](Scene& s) { s.createObject("c").addComponent<AllHooks>("c"); }, 1);
    calls.clear();
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.step", "added.step", "c.step", "a.frame", "added.frame",
                                               "c.frame", "a.late", "added.late", "c.late", "a.overlay",
                                               "added.overlay", "c.overlay"}));
}

TEST_F(HookPassTest, DisabledComponentsAndInactiveObjectsAreSkippedUntilSwitchedBackOn) {
    AllHooks* off = nullptr;
    GameObject* parent = nullptr;
    load([&](Scene& s) {
        off = &s.createObject("off").addComponent<AllHooks>("off");
        parent = &s.createObject("parent");
        s.createObject("child", parent).addComponent<AllHooks>("child");
    });
    frame();
    off->setEnabled(false);
    parent->setActive(false);
    calls.clear();
    frame();
    EXPECT_TRUE(calls.empty()) << calls.front();
    off->setEnabled(true);
    parent->setActive(true);
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"off.step", "child.step", "off.frame", "child.frame", "off.late",
                                               "child.late", "off.overlay", "child.overlay"}));
}

}  // namespace

// The order of component hooks: everything later systems rely on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Every Recorder appends to this one list, so its order is the order of the hooks across objects.
// It lives at file scope and therefore outlasts each test's engine: hooks that run while the
// engine is torn down can still write to it.
std::vector<std::string> events;

// Turns each hook call into an entry of the form id.hook. Step and frame entries are off unless a
// test asks for them, because they would repeat in every frame and break the exact comparisons.
class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void onLoad() override { events.push_back(id_ + ".load"); }
    void onEnable() override { events.push_back(id_ + ".enable"); }
    void onStart() override { events.push_back(id_ + ".start"); }
    void onPhysicsStep() override {
        if (recordSteps) events.push_back(id_ + ".step");
    }
    // The frame entry goes in before the callback runs, so whatever the callback logs comes after
    // it.
    void onFrame() override {
        if (recordFrames) events.push_back(id_ + ".frame");
        if (onFrameDo) onFrameDo(*this);
    }
    void onDisable() override { events.push_back(id_ + ".disable"); }
    void onDestroy() override { events.push_back(id_ + ".destroy"); }

    bool recordFrames = false;
    bool recordSteps = false;
    // Often left empty. Calling an empty std::function throws, which is why onFrame tests it
    // first.
    std::function<void(Recorder&)> onFrameDo;

private:
    std::string id_;
};

// Copies the list minus the entries that end in the suffix, keeping their order. Tests use it to
// drop hooks they don't judge. With ".start", the entry "copy.start" is compared from position 10
// - 6 = 4 and left out.
std::vector<std::string> without(const std::vector<std::string>& v, const std::string& suffix) {
    std::vector<std::string> out;
    // The length test must come first: the sizes are unsigned, so for an entry shorter than the
    // suffix the subtraction would wrap to a huge position and compare would throw.
    for (auto& e : v)
        if (e.size() < suffix.size() || e.compare(e.size() - suffix.size(), suffix.size(), suffix) != 0)
            out.push_back(e);
    return out;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    // Registers the builder and loads it without waiting for a frame, so the load hooks are
    // already in the list when this returns. Some tests call it repeatedly for index 0 and count
    // on the newest builder being used.
    void load(SceneManager::Builder b, int index = 0) {
        engine.scenes().add(index, std::move(b));
        engine.loadSceneNow(index);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    Engine engine;
};

// Load and enable come as a pair for each component, not as all loads followed by all enables.
// Creation order and parent-before-child order agree here (a, its child b, then c), so this test
// doesn't tell them apart.
TEST_F(LifecycleTest, EveryLoadOfASceneRunsBeforeAnyStart) {
    load([](Scene& s) {
        auto& a = s.createObject("a");
        a.addComponent<Recorder>("a1");
        a.addComponent<Recorder>("a2");
        auto& b = s.createObject("b", &a);
        b.addComponent<Recorder>("b1");
        s.createObject("c").addComponent<Recorder>("c1");
    });
    EXPECT_EQ(events, (std::vector<std::string>{"a1.load", "a1.enable", "a2.load", "a2.enable", "b1.load",
                                                "b1.enable", "c1.load", "c1.enable"}));
    // Without this the load entries would still precede the starts in the next comparison.
    events.clear();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a1.start", "a2.start", "b1.start", "c1.start"}));
}

TEST_F(LifecycleTest, AnInactiveObjectLoadsWhenFirstActivatedAndStartsBeforeItsNextFrame) {
    GameObject* late = nullptr;
    load([&](Scene& s) {
        late = &s.createObject("late");
        auto& r = late->addComponent<Recorder>("late");
        r.recordFrames = true;
        // The component is already attached at this point, yet no load may be logged: the hooks
        // wait until the builder has returned and then pass over inactive objects.
        late->setActive(false);
        auto& child = s.createObject("child", late);
        child.addComponent<Recorder>("child");
    });
    // Several frames show that the passing of time alone doesn't load an inactive object. The
    // message on the next check calls front() on the list, which is fine because gtest evaluates
    // it only when the check fails, that is, when there is an entry.
    frames(3);
    EXPECT_TRUE(events.empty()) << events.front();
    late->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"late.load", "late.enable", "child.load", "child.enable"}));
    events.clear();
    // Both starts come before the first frame hook, the child's included. The child logs no frame
    // entry because only the parent's Recorder has recordFrames set.
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"late.start", "child.start", "late.frame"}));
    // A second activation runs only the enable hooks.
    events.clear();
    late->setActive(false);
    late->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"late.disable", "child.disable", "late.enable", "child.enable"}));
}

TEST_F(LifecycleTest, ACopyMadeDuringPlayLoadsAtOnceAndStartsBeforeItsFirstStepOrFrame) {
    // The template, like the flag below, is captured by reference in a callback that runs during
    // later frames, so both must live until the end of the test body.
    Template tpl{"copy", [](GameObject& o) {
                     auto& r = o.addComponent<Recorder>("copy");
                     r.recordFrames = true;
                     r.recordSteps = true;
                     o.setTag("made");
                 }};
    bool made = false;
    load([&](Scene& s) {
        auto& spawner = s.createObject("spawner").addComponent<Recorder>("spawner");
        spawner.onFrameDo = [&](Recorder& self) {
            // The spawner's frame hook runs in both frames. Without this guard the second frame
            // would make another copy, whose load entries would mix with the ones under test.
            if (made) return;
            made = true;
            events.push_back("before");
            GameObject& c = self.scene().instantiate(tpl, {3, 4}, 90.0f);
            events.push_back("after");
            EXPECT_EQ(c.position(), Vec2(3, 4));
            EXPECT_FLOAT_EQ(c.rotation(), 90.0f);
        };
    });
    events.clear();
    frames(1);
    // The copy's load and enable lie between the two markers, so they ran inside instantiate.
    // There is also no step or frame entry: the copy takes no part in the rest of the frame that
    // made it. The filter removes the spawner's own start.
    EXPECT_EQ(without(events, ".start"), (std::vector<std::string>{"before", "copy.load", "copy.enable", "after"}));
    events.clear();
    frames(1);
    // An assertion rather than an expectation, because front() on an empty list is undefined. If
    // the copy had started in the frame before, its start would be missing here and a step or
    // frame entry would come first.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "copy.start");
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    GameObject* victim = nullptr;
    ObjectRef ref;
    // Filled by the witness with the victim's x position. A single "7" proves both that the tag
    // search still found the victim after the request and that its data was intact.
    std::vector<std::string> seenAfterRequest;
    load([&](Scene& s) {
        auto& killer = s.createObject("killer").addComponent<Recorder>("killer");
        victim = &s.createObject("victim");
        victim->setTag("target");
        victim->setPosition({7, 8});
        victim->addComponent<Recorder>("victim");
        s.createObject("witness").addComponent<Recorder>("witness").onFrameDo = [&](Recorder& self) {
            // Runs after the killer in the same frame: the victim is still there.
            if (GameObject* t = self.scene().findWithTag("target"))
                seenAfterRequest.push_back(std::to_string(static_cast<int>(t->position().x)));
        };
        // Frame hooks follow creation order, so the killer acts before the witness even though its
        // callback is assigned last.
        killer.onFrameDo = [&](Recorder& self) {
            if (GameObject* t = self.scene().findWithTag("target")) self.scene().destroy(*t);
        };
    });
    // The raw pointer dangles once the frame has ended. The reference can still be asked then, and
    // turns false.
    ref = ObjectRef(victim);
    frames(1);
    EXPECT_EQ(seenAfterRequest, std::vector<std::string>{"7"});
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.scene().findWithTag("target"), nullptr);
    // The list was not cleared after the load, so it holds the load entries too. What matters is
    // the tail: the victim is disabled before it is destroyed, and nothing else is torn down.
    EXPECT_EQ(without(without(events, ".start"), ".enable"),
              (std::vector<std::string>{"killer.load", "victim.load", "witness.load", "victim.disable", "victim.destroy"}));
}

TEST_F(LifecycleTest, DestroyAfterADelayWaitsThatMuchGameTime) {
    ObjectRef ref;
    load([&](Scene& s) {
        auto& o = s.createObject("o");
        o.addComponent<Recorder>("o");
        ref = ObjectRef(o);
        // Requested while the scene is being built, before any frame has run, so the very first
        // frame already counts towards the delay.
        s.destroy(o, 0.5f);
    });
    frames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(ref);
    frames(1);   // 30/60 s
    EXPECT_FALSE(ref);
}

// Destroying p takes its child c along, and c's hook then asks for o, which is related to neither.
// All three must be gone after one frame, so a request made while destruction is under way is
// served in the same round and not put off to the next frame.
TEST_F(LifecycleTest, ChildrenDieWithTheirParentAndHooksMayDestroyMore) {
    ObjectRef parent, child, other;
    load([&](Scene& s) {
        auto& p = s.createObject("p");
        auto& c = s.createObject("c", &p);
        auto& o = s.createObject("o");
        parent = p, child = c, other = o;
        struct Chain : Component {
            ObjectRef next;
            // The reference is tested first because the next object may already have been
            // destroyed by the time this hook runs.
            void onDestroy() override {
                if (next) scene().destroy(*next);
            }
        };
        c.addComponent<Chain>().next = o;
    });
    // Called between frames, so it only takes effect at the end of the frame that follows.
    engine.scene().destroy(*parent);
    frames(1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(other);
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

// Whether an object counts as active depends on its ancestors as well as on its own flag. Moving
// it changes the first without touching the second, and the hooks follow the combined result for
// the whole subtree, parent before child.
TEST_F(LifecycleTest, MovingUnderAnInactiveParentSwitchesTheSubtreeOffAndBackOn) {
    GameObject *hidden = nullptr, *mover = nullptr;
    load([&](Scene& s) {
        hidden = &s.createObject("hidden");
        hidden->setActive(false);
        mover = &s.createObject("mover");
        mover->addComponent<Recorder>("mover");
        s.createObject("child", mover).addComponent<Recorder>("child");
    });
    events.clear();
    mover->setParent(hidden);
    EXPECT_EQ(events, (std::vector<std::string>{"mover.disable", "child.disable"}));
    events.clear();
    // A null parent makes the object a root again. Only enable hooks run, since both components
    // were already loaded with the scene.
    mover->setParent(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"mover.enable", "child.enable"}));
}

TEST_F(LifecycleTest, AStartHeldBackForManyFramesRunsBeforeTheFrameAfterItIsLetGo) {
    // Loaded while active, then kept from starting until several frames later.
    struct Hold {
        const char* name;
        // Both functions receive all three objects, so that every way of holding a start back fits
        // one signature; each uses only what it needs.
        std::function<void(GameObject& holder, GameObject& object, Recorder& r)> hold, letGo;
    };
    const Hold holds[] = {
        {"disabled", [](GameObject&, GameObject&, Recorder& r) { r.setEnabled(false); },
         [](GameObject&, GameObject&, Recorder& r) { r.setEnabled(true); }},
        {"deactivated", [](GameObject&, GameObject& o, Recorder&) { o.setActive(false); },
         [](GameObject&, GameObject& o, Recorder&) { o.setActive(true); }},
        {"parent deactivated", [](GameObject& h, GameObject&, Recorder&) { h.setActive(false); },
         [](GameObject& h, GameObject&, Recorder&) { h.setActive(true); }},
        {"moved under an inactive object", [](GameObject& h, GameObject& o, Recorder&) {
             h.setActive(false);
             o.setParent(&h);
         },
         [](GameObject&, GameObject& o, Recorder&) { o.setParent(nullptr); }},
    };
    // Every round loads scene 0 again, which destroys the objects of the round before. The
    // pointers are therefore declared inside the loop and filled anew by the builder.
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.name);
        GameObject *holder = nullptr, *object = nullptr;
        Recorder* r = nullptr;
        load([&](Scene& s) {
            holder = &s.createObject("holder");
            object = &s.createObject("object", holder);
            r = &object->addComponent<Recorder>("r");
            // A bystander that is never held back. Its start shows that the frames do start
            // components, so a missing "r.start" is due to the hold.
            s.createObject("other").addComponent<Recorder>("other");
        });
        ASSERT_EQ(events.back(), "other.enable");  // everything loaded, nothing started
        events.clear();
        h.hold(*holder, *object, *r);
        frames(5);
        // Holding back may log a disable, which is not the subject here and is filtered out. After
        // five frames only the bystander has started.
        EXPECT_EQ(without(events, ".disable"), (std::vector<std::string>{"other.start"}));
        events.clear();
        h.letGo(*holder, *object, *r);
        frames(1);
        // Exactly one start, in the first frame after release. The enable entry that letting go
        // may cause is filtered out.
        EXPECT_EQ(without(events, ".enable"), (std::vector<std::string>{"r.start"}));
        events.clear();
    }
}

// The hidden object is created first and shares both name and tag with the others, so a search
// that ignored activity would return it and fail at once.
TEST_F(LifecycleTest, FindSeesOnlyActiveObjectsFirstInCreationOrder) {
    GameObject *first = nullptr, *second = nullptr, *hidden = nullptr;
    load([&](Scene& s) {
        auto& parent = s.createObject("parent");
        hidden = &s.createObject("x", &parent);
        hidden->setTag("t");
        // Switches the child off through its parent only: its own flag stays set, which is what
        // activeSelf reports, while activeInHierarchy takes the parent into account.
        parent.setActive(false);
        first = &s.createObject("x");
        first->setTag("t");
        second = &s.createObject("x");
        second->setTag("t");
    });
    Scene& s = engine.scene();
    EXPECT_EQ(s.findWithTag("t"), first);
    EXPECT_EQ(s.find("x"), first);
    EXPECT_EQ(s.findAllWithTag("t"), (std::vector<GameObject*>{first, second}));
    EXPECT_FALSE(hidden->activeInHierarchy());
    EXPECT_TRUE(hidden->activeSelf());
    first->setActive(false);
    EXPECT_EQ(s.findWithTag("t"), second);

    // Between two finds objects change tag, come and go: each find sees the scene as it is.
    first->setActive(true);
    second->setTag("u");
    EXPECT_EQ(s.findAllWithTag("t"), (std::vector<GameObject*>{first}));
    EXPECT_EQ(s.findWithTag("u"), second);
    GameObject& third = s.createObject("x");
    third.setTag("t");
    // The first object was switched off and on again in between, yet keeps its place: the order is
    // that of creation, not of activation.
    EXPECT_EQ(s.findAllWithTag("t"), (std::vector<GameObject*>{first, &third}));
    s.destroy(*first);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(s.findAllWithTag("t"), (std::vector<GameObject*>{&third}));
    second->setTag("t");
    // The second object got its tag back after the third was tagged and still comes first, so
    // results are not in the order of tagging either.
    EXPECT_EQ(s.findAllWithTag("t"), (std::vector<GameObject*>{second, &third}));
}

TEST_F(LifecycleTest, ASceneLoadDestroysTheOldSceneBeforeBuildingTheNewAndKeepsSurvivors) {
    ObjectRef keeper;
    engine.scenes().add(1, [&](Scene& s) {
        s.createObject("old").addComponent<Recorder>("old");
        auto& k = s.createObject("keeper");
        k.addComponent<Recorder>("keeper");
        s.keepAcrossLoads(k);
        keeper = k;
    });
    engine.scenes().add(2, [&](Scene& s) {
        // Marks the moment the new scene's builder runs, so the comparison can show that the old
        // objects are already gone by then.
        events.push_back("build2");
        s.createObject("new").addComponent<Recorder>("new");
    });
    engine.loadSceneNow(1);
    frames(1);
    events.clear();
    // Only files a request, unlike loadSceneNow, which has finished loading when it returns.
    engine.scenes().load(2);
    EXPECT_TRUE(events.empty()) << "a load waits for the end of the frame";
    frames(1);
    // The keeper has a Recorder too but appears nowhere in this list: surviving a load runs none
    // of its disable, destroy, load or enable hooks.
    EXPECT_EQ(without(events, ".start"),
              (std::vector<std::string>{"old.disable", "old.destroy", "build2", "new.load", "new.enable"}));
    ASSERT_TRUE(keeper);
    // The survivor now belongs to the new scene and is found by a search there, so code that
    // reaches its scene through it doesn't end up in the old one.
    EXPECT_EQ(&keeper->scene(), &engine.scene());
    EXPECT_EQ(engine.scene().find("keeper"), keeper.get());
    EXPECT_EQ(engine.scene().index(), 2);
}

}  // namespace

namespace {

// A system that keeps its engine, as every registering system does, to leave it when it goes.
struct Registered final : engine::EngineSystem {
    // Registers in the constructor and leaves in the destructor. It keeps a reference to the
    // engine, so it must be destroyed first.
    explicit Registered(engine::Engine& e) : engine(e) { e.addSystem(this); }
    ~Registered() override { engine.removeSystem(this); }
    engine::Engine& engine;
};

// The death statement runs in a child process, so the abort and the object that is never deleted
// don't touch the rest of the run. The expected text is a regular expression, hence the escaped
// brackets.
TEST(EngineLifetime, AnEngineDestroyedWhileASystemIsStillRegisteredStopsWithAMessage) {
    // Dying then, rather than letting the system reach freed memory later, in every build.
    EXPECT_DEATH(
        {
            auto e = std::make_unique<engine::Engine>();
            auto* outliving = new Registered(*e);
            e.reset();
            (void)outliving;
        },
        "1 system\\(s\\) outlive the engine");
    // Removed first, all is well.
    auto e = std::make_unique<engine::Engine>();
    // The system is reset before the engine, so its destructor still reaches a live engine to
    // unregister from.
    auto inOrder = std::make_unique<Registered>(*e);
    inOrder.reset();
    e.reset();
}

}  // namespace

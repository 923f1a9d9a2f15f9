// Component lookups by type answer what dynamic_cast answers: exact classes, base classes,
// and interfaces that sit at an offset inside the component.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Hurtable {
public:
    virtual ~Hurtable() = default;
    virtual int hurtValue() const = 0;
};

class Shape : public Component {};
class Square final : public Shape {};
class Round : public Shape {};
class Ball final : public Round {};
// The interface comes after Component here, and before it there: both offsets are learnt.
class Crate final : public Component, public Hurtable {
public:
    int hurtValue() const override { return 3; }
    int pad[3] = {};
};
class Barrel final : public Hurtable, public Component {
public:
    int hurtValue() const override { return 5; }
};
class Plain final : public Component {};

template <class T>
std::vector<T*> byCast(const GameObject& o) {
    std::vector<T*> out;
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (T* t = dynamic_cast<T*>(&o.component(i))) out.push_back(t);
    return out;
}

template <class T>
void expectLikeDynamicCast(const GameObject& o, const char* name) {
    SCOPED_TRACE(name);
    std::vector<T*> expected = byCast<T>(o);
    // Twice: the first look learns each class, the second reads what it learnt.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o.getComponents<T>(), expected);
        EXPECT_EQ(o.getComponent<T>(), expected.empty() ? nullptr : expected.front());
    }
}

TEST(ComponentLookupTest, EveryKindOfLookupFindsWhatDynamicCastFinds) {
    Engine engine;
    engine.scenes().add(0, [](Scene& s) {
        GameObject& a = s.createObject("a");
        a.addComponent<Plain>();
        a.addComponent<Barrel>();
        a.addComponent<Square>();
        a.addComponent<Ball>();
        a.addComponent<Crate>();
        a.addComponent<Round>();
        s.createObject("b").addComponent<Plain>();
    });
    engine.loadSceneNow(0);
    for (const char* name : {"a", "b"}) {
        GameObject& o = *engine.scene().find(name);
        expectLikeDynamicCast<Component>(o, name);
        expectLikeDynamicCast<Shape>(o, name);
        expectLikeDynamicCast<Square>(o, name);
        expectLikeDynamicCast<Round>(o, name);
        expectLikeDynamicCast<Ball>(o, name);
        expectLikeDynamicCast<Crate>(o, name);
        expectLikeDynamicCast<Barrel>(o, name);
        expectLikeDynamicCast<Hurtable>(o, name);
        expectLikeDynamicCast<Plain>(o, name);
    }
    // The interface found at its offset is the live one.
    GameObject& a = *engine.scene().find("a");
    std::vector<int> values;
    a.forEachComponent<Hurtable>([&](Hurtable& h) { values.push_back(h.hurtValue()); });
    EXPECT_EQ(values, (std::vector<int>{5, 3}));
}

}  // namespace

/*
 * Checks what a kill leaves behind: blood splats, remains and the number on the kill readout.
 * Zombies are hurt directly, frames are run so that the scripts can act, and the resulting objects
 * are then read back. The readout depends on the static kill counter, which its test sets to zero
 * before the scene is built.
 */
#include <set>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/content/ContentTable.h"
#include "game/enemies/BloodEnemyScript.h"
#include "game/enemies/ZombieDieScript.h"
#include "game/enemies/ZombieFixture.h"
#include "game/enemies/ZombieStatus.h"
#include "game/state/KEY.h"

namespace zombietest {
namespace {

using LeftoversTest = ZombieFixture;

TEST_F(LeftoversTest, ASplatShowsOnlyTheFirstTwoOfThreeImagesEachByItsOwnDraw) {
    auto& assets = content::Library::shared();
    const std::vector<SpritePtr> images = {assets.sprite("blood_0"), assets.sprite("blood_1"), assets.sprite("blood_2")};
    auto splat = std::make_shared<Template>(Template{"Splat", [images](GameObject& o) {
        o.setTag("blood");
        // Starts on the third image, the one that must not be shown, so a splat whose script
        // failed to draw would be caught.
        o.addComponent<SpriteRenderer>(images[2]);
        o.addComponent<BloodEnemyScript>().images = images;
    }});
    std::vector<GameObject*> zs;
    build([&](Scene& s) {
        for (int i = 0; i < 20; ++i) zs.push_back(&zombie(s, {30.0f + i, 0}));
    });
    for (auto* z : zs) {
        zc(*z).bloodTemplate = splat;
        zc(*z).hurt(3);  // a killing hit: two splats
    }
    frame();
    std::set<const Sprite*> shown;
    for (GameObject* o : engine.scene().findAllWithTag("blood"))
        shown.insert(o->getComponent<SpriteRenderer>()->sprite().get());
    // Twenty kills with two splats each. If all shared one draw, only a single image would turn up
    // among the forty.
    EXPECT_EQ(engine.scene().findAllWithTag("blood").size(), 40u);
    EXPECT_EQ(shown, (std::set<const Sprite*>{images[0].get(), images[1].get()}));
}

TEST_F(LeftoversTest, SplatsAndRemainsLieThirtySecondsThenBlinkOut) {
    GameObject *splat = nullptr, *remains = nullptr;
    build([&](Scene& s) {
        splat = &s.instantiate(*templates::blood(), {3, 3});
        remains = &s.instantiate(*templates::zombieRemains(), {4, 3});
    });
    // Taken while both objects live, because the raw pointers must not be used once the objects
    // are gone.
    ObjectRef a(splat), b(remains);
    // Just past thirty seconds both have turned red. They still exist at 30.95 and are gone by
    // 31.05, so the blinking lasts about a second.
    seconds(30.05);
    EXPECT_EQ(splat->getComponent<SpriteRenderer>()->color(), Color::red());
    EXPECT_EQ(remains->getComponent<SpriteRenderer>()->color(), Color::red());
    seconds(0.9);
    EXPECT_TRUE(a && b);
    seconds(0.1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(LeftoversTest, TheKillReadoutFollowsEachKillWithinAPhysicsStep) {
    GameObject* z = nullptr;
    ui::Text* label = nullptr;
    KEY::enemyKilledInCurrentMission = 0;
    build([&](Scene& s) {
        z = &zombie(s, {30, 0});
        GameObject& readout = s.createObject("Kills");
        GameObject& text = s.createObject("Label", &readout);
        // The label is a child of the readout and is in place before ZombieStatus is added.
        label = &text.addComponent<ui::Text>();
        readout.addComponent<ZombieStatus>();
    });
    frame(2);
    EXPECT_EQ(label->text, "0");
    zc(*z).hurt(3);
    frame(2);
    EXPECT_EQ(label->text, "1");
    // Set without any kill, which shows that the readout follows the counter itself and writes
    // larger numbers as plain digits.
    KEY::enemyKilledInCurrentMission = 1234;
    frame(2);
    EXPECT_EQ(label->text, "1234");
}

}  // namespace
}  // namespace zombietest

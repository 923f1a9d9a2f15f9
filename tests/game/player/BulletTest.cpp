// A bullet's short life.
#include "PlayerFixture.h"

namespace playertest {
namespace {

using Bullets = PlayerFixture;

TEST_F(Bullets, ABulletThatHitsNothingIsGoneAfterThreeTenthsOfASecond) {
    build();
    gun->FireBullet();
    ObjectRef b = engine.scene().findWithTag("bullet");
    ASSERT_TRUE(b);
    frame();  // its first frame: the 0.3 s count from here
    frame(17);
    EXPECT_TRUE(b);
    frame(1);  // 0.3 s after its first frame
    EXPECT_FALSE(b);
    EXPECT_TRUE(engine.log().linesStartingWith("bullte: ").empty());
}

TEST_F(Bullets, ABulletFliesThroughThePassThroughLayerAndStopsAtAnythingElse) {
    GameObject* far = nullptr;
    build([&](Scene& s) {
        box(s, "Barrier", {2.0f, -0.12f}, {0.4f, 2.0f}, Layers::PassThrough, "barrier");
        far = &box(s, "Target", {6.0f, -0.12f}, {0.4f, 2.0f}, Layers::Default, "target");
    });
    gun->FireBullet();
    ObjectRef b = engine.scene().findWithTag("bullet");
    frame(9);  // 0.15 s at 50 units a second: past the barrier, into the target
    EXPECT_FALSE(b);
    EXPECT_EQ(engine.log().linesStartingWith("bullte: "),
              (std::vector<std::string>{"bullte: barrier", "bullte: target"}));
    EXPECT_TRUE(far);
}

TEST_F(Bullets, AThinWallStopsARifleBullet) {
    KEY::isRifleUnlock = true;
    KEY::GUN = 2;
    KEY::totalAmmoRifle = 1;
    build([&](Scene& s) { box(s, "Thin", {3.0f, -0.12f}, {0.05f, 2.0f}, Layers::Default, "wall"); });
    gun->FireBullet();
    ObjectRef b = engine.scene().findWithTag("bullet");
    frame(10);
    EXPECT_FALSE(b);
    EXPECT_EQ(engine.log().linesStartingWith("bullte: "), std::vector<std::string>{"bullte: wall"});
}

}  // namespace
}  // namespace playertest

// A dark area shades everything in it but a soft opening around the survivor, wider with the
// flashlight on, fading pixel by pixel rather than in steps.
#include "engine/render/RenderFixture.h"

#include <cstdlib>

#include "game/missions/Darkness.h"

namespace {

using namespace rendertest;

class DarknessTest : public RenderFixture {
protected:
    // On a white floor, a 16 × 8 dark area at the origin, the survivor at (-4, 0) with its
    // flashlight (child 1) on or off. One world unit is 10 pixels; the survivor is at pixel
    // (60, 50) and the area spans pixels 20 to 180.
    void showWithLight(bool lit) {
        renderer_->setClearColor(engine::Color::white());
        show([lit](engine::Scene& s) {
            engine::GameObject& player = s.createObject("Player");
            player.setTag("Player");
            player.setPosition({-4, 0});
            s.createObject("Gun", &player);
            s.createObject("FlashLight", &player).setActive(lit);
            s.createObject("Darkness").addComponent<Darkness>().size = {16, 8};
        });
    }
    int brightness(int x) const { return pixel(x, 50).r; }
};

TEST_F(DarknessTest, TheShadowFadesSmoothlyAwayFromTheSurvivorAndStopsAtTheAreasEdge) {
    showWithLight(false);
    EXPECT_EQ(brightness(60), 255) << "clear at the survivor";
    EXPECT_EQ(brightness(10), 255) << "outside the area";
    EXPECT_EQ(brightness(190), 255) << "outside the area";
    EXPECT_NEAR(brightness(170), 255 * (1 - 0.86), 3) << "full shade far away";
    // From the survivor outward the shade only deepens, and never by a tile's step at once (a
    // step between whole tiles here would jump by a hundred levels or more within a pixel).
    for (int x = 61; x < 178; ++x) {
        EXPECT_LE(brightness(x), brightness(x - 1) + 1) << x;
        EXPECT_LE(std::abs(brightness(x) - brightness(x - 1)), 40) << x;
    }
}

TEST_F(DarknessTest, TheFlashlightWidensTheOpening) {
    // Three and a half units from the survivor: deep in the shade without a light, clear with it.
    showWithLight(false);
    EXPECT_LT(brightness(95), 60);
    showWithLight(true);
    EXPECT_EQ(brightness(95), 255);
    EXPECT_EQ(brightness(60), 255);
}

}  // namespace

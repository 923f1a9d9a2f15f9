// A bullet's short life.
#include <filesystem>
#include <set>

#include "PlayerFixture.h"
#include "game/scenes/LevelLoader.h"

namespace playertest {
namespace {

// The thinnest crossing, in tiles, of each wall the shipped maps build: solid tiles merged
// into boxes as the level loader merges them, low barriers (which bullets fly over) aside.
std::set<int> wallThicknessesOfTheMaps() {
    std::set<int> out;
    for (const auto& file : std::filesystem::directory_iterator(std::string(DEADTOWN_ASSET_DIR) + "/levels")) {
        if (file.path().extension() != ".tmj") continue;
        std::vector<std::string> errors;
        auto map = LevelLoader::read(file.path().string(), errors);
        // A map that cannot be read fails the test but does not stop the scan, so the other maps
        // still add their thicknesses.
        EXPECT_TRUE(map) << file.path();
        if (!map) continue;
        for (const auto& l : map->layers) {
            const auto* low = l.properties.find("lowBarrier");
            if (l.kind != TiledLayer::Kind::Tiles || (low && low->integer != 0)) continue;
            std::vector<bool> solid(l.gids.size());
            for (size_t i = 0; i < l.gids.size(); ++i) {
                // A cell counts as solid only when its id has a tileset, the tileset has an entry
                // for the local id and that entry's "solid" is non-zero. A gap anywhere in that
                // chain leaves the cell open.
                int local = 0;
                const TiledTileset* ts = map->tilesetFor(l.gids[i], &local);
                const auto* tile = ts ? ts->tile(local) : nullptr;
                const auto* p = tile ? tile->properties.find("solid") : nullptr;
                solid[i] = p && p->integer != 0;
            }
            // The shorter side is the thinnest way through a box: one of 12 by 1 tiles adds 1, one
            // of 2 by 2 adds 2. The set keeps each thickness once, which keeps the wall test's
            // loops short.
            for (const auto& r : LevelLoader::mergeSolid(l.width, l.height, solid)) out.insert(std::min(r.w, r.h));
        }
    }
    return out;
}

using Bullets = PlayerFixture;

TEST_F(Bullets, ABulletThatHitsNothingIsGoneAfterThreeTenthsOfASecond) {
    build();
    gun->FireBullet();
    ObjectRef b = engine.scene().findWithTag("bullet");
    ASSERT_TRUE(b);
    frame();  // its first frame: the 0.3 s count from here
    frame(17);
    // Seventeen frames of a sixtieth are about 0.283 s, so the bullet still lives; the eighteenth
    // makes 0.3 s.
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
    // That is 7.5 units of flight, while the target's near face stands at 6.0 - 0.2 = 5.8.
    frame(9);  // 0.15 s at 50 units a second: past the barrier, into the target
    EXPECT_FALSE(b);
    // The barrier is logged too, although it does not end the flight, so both lines are expected
    // in the order of contact.
    EXPECT_EQ(engine.log().linesStartingWith("bullte: "),
              (std::vector<std::string>{"bullte: barrier", "bullte: target"}));
    EXPECT_TRUE(far);
}

TEST_F(Bullets, AThinWallStopsARifleBullet) {
    KEY::isRifleUnlock = true;
    KEY::GUN = 2;
    KEY::totalAmmoRifle = 1;
    // The wall spans x 2.975 to 3.025, far less than a bullet flies in one step, so looking only
    // at the bullet's position after each step could miss it.
    build([&](Scene& s) { box(s, "Thin", {3.0f, -0.12f}, {0.05f, 2.0f}, Layers::Default, "wall"); });
    gun->FireBullet();
    ObjectRef b = engine.scene().findWithTag("bullet");
    frame(10);
    EXPECT_FALSE(b);
    EXPECT_EQ(engine.log().linesStartingWith("bullte: "), std::vector<std::string>{"bullte: wall"});
}

TEST_F(Bullets, NoWallOfTheShippedMapsLetsABulletOfAnyGunThroughToWhatStandsBehindIt) {
    const std::set<int> thicknesses = wallThicknessesOfTheMaps();
    // With no thicknesses the loops below would run zero times and the test would pass without
    // firing.
    ASSERT_FALSE(thicknesses.empty());
    struct Gun {
        int index;
        int pellets;
    };
    for (int thickness : thicknesses)
        for (Gun g : {Gun{0, 1}, Gun{1, 3}, Gun{2, 1}})
            // Where the wall's face stands against the 0.8 to 1 unit a bullet flies in a step.
            for (float face : {2.0f, 2.3f, 2.6f, 2.9f}) {
                SCOPED_TRACE("wall " + std::to_string(thickness) + " thick, gun " + std::to_string(g.index) +
                             ", face at " + std::to_string(face));
                // Set again on each pass, because KEY's values are static and an earlier shot may
                // have changed the ammo.
                KEY::isShotGunUnlock = KEY::isRifleUnlock = true;
                KEY::totalAmmoShotGun = KEY::totalAmmoRifle = 1;
                KEY::GUN = g.index;
                const float t = static_cast<float>(thickness);
                // The target begins exactly where the wall ends. With thickness 1 and face 2.3 the
                // wall fills 2.3 to 3.3 and the target 3.3 to 3.8.
                build([&](Scene& s) {
                    box(s, "Wall", {face + t / 2, -0.12f}, {t, 6.0f}, Layers::Default, "wall");
                    box(s, "Target", {face + t + 0.25f, -0.12f}, {0.5f, 6.0f}, Layers::Default, "target");
                });
                // The log carries over from one build to the next, so only the lines added after
                // this count belong to this shot.
                const size_t before = engine.log().linesStartingWith("bullte: ").size();
                gun->FireBullet();
                EXPECT_EQ(count("bullet"), g.pellets);
                // Longer than the 0.3 s a bullet lives, so the zero count would hold even after a
                // miss; it is the log that proves the wall was hit.
                seconds(0.4);
                EXPECT_EQ(count("bullet"), 0);
                const auto lines = engine.log().linesStartingWith("bullte: ");
                EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
                          std::vector<std::string>(static_cast<size_t>(g.pellets), "bullte: wall"));
            }
}

}  // namespace
}  // namespace playertest

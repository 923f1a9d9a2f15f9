/*
 * Breaks crates with direct damage, bullets and a grenade, and checks that each releases at most
 * one entry of its items table and then leaves the scene. The drop appears as soon as the crate
 * breaks, but the crate itself goes only when a frame has run. Tests therefore swap in marker
 * templates before the first damage and count the tags afterwards.
 */
#include <set>

#include "game/world/WorldFixture.h"

namespace worldtest {
namespace {

using CrateTest = WorldFixture;

TEST_F(CrateTest, ReleasesOneEntryByItsRuleOrNothingWhenTheTableIsTooShort) {
    struct Case {
        bool isEmpty;
        int entries;
        std::set<std::string> expected;
    };
    // An empty crate gives entry 1, so it needs two entries or more. A full one draws from all but
    // the last entry, or gives the only one it has: 4 entries can give e0, e1 or e2, while 2 can
    // give just e0.
    for (const Case& c : {Case{true, 3, {"e1"}}, Case{false, 2, {"e0"}}, Case{false, 4, {"e0", "e1", "e2"}},
                          Case{false, 1, {"e0"}}, Case{false, 0, {}}, Case{true, 1, {}}, Case{true, 0, {}}}) {
        SCOPED_TRACE(testing::Message() << (c.isEmpty ? "empty " : "full ") << c.entries);
        std::vector<BoxScript*> boxes;
        build([&](Scene& s) {
            // Thirty crates a case give a random pick enough tries for every possible entry to
            // turn up.
            for (int i = 0; i < 30; ++i) boxes.push_back(s.instantiate(*templates::crate(), {10.0f + i, 5}).getComponent<BoxScript>());
        });
        for (auto* b : boxes) {
            b->isEmpty = c.isEmpty;
            b->items.clear();
            for (int i = 0; i < c.entries; ++i) b->items.push_back(marker("e" + std::to_string(i)));
            b->hurt(1);
            b->hurt(1);
            EXPECT_TRUE(b->isDamage);
        }
        EXPECT_TRUE(boxes[0]->audioUnbox->isPlaying());
        std::set<std::string> seen;
        int drops = 0;
        // Marker tags are two characters long, such as "e0", so a longer tag like "enemy" is not
        // taken for a drop.
        for (auto& o : engine.scene().objects())
            if (o->tag().size() == 2 && o->tag()[0] == 'e') seen.insert(o->tag()), ++drops;
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(drops, c.expected.empty() ? 0 : 30);
        frame();
        EXPECT_EQ(count("box"), 0);  // broken, drop or not
    }
}

TEST_F(CrateTest, ABulletFlashesItAndTwoPistolBulletsOrOneRifleBulletBreakIt) {
    struct Case {
        int gun;
        int bullets;
        bool breaks;
    };
    for (Case c : {Case{0, 1, false}, Case{0, 2, true}, Case{2, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "gun " << c.gun << " x" << c.bullets);
        KEY::GUN = c.gun;
        GameObject* crate = nullptr;
        build([&](Scene& s) { crate = &s.instantiate(*templates::crate(), {10, 5}); });
        ObjectRef ref(crate);
        auto* sr = crate->getComponent<SpriteRenderer>();
        for (int i = 0; i < c.bullets; ++i) {
            bulletAt(crate->position());
            frame(2);
            // After the breaking bullet the crate is gone and sr points at nothing valid, so the
            // colour is read only while ref holds.
            if (ref) {
                EXPECT_EQ(sr->color(), Color::red());
            }
            seconds(0.3);
            if (ref) {
                EXPECT_EQ(sr->color(), Color::white());
            }
        }
        EXPECT_EQ(!ref, c.breaks);
        EXPECT_TRUE(std::find(engine.log().lines().begin(), engine.log().lines().end(), "bullet") !=
                    engine.log().lines().end());
    }
}

TEST_F(CrateTest, AGrenadeAndABulletInOneFrameReleaseOneEntry) {
    GameObject* crate = nullptr;
    build([&](Scene& s) { crate = &s.instantiate(*templates::crate(), {10, 5}); });
    // With a single entry in the table, a count of 2 could only mean that the crate released
    // twice.
    crate->getComponent<BoxScript>()->items = {marker("drop")};
    GameObject& g = grenadeAt({11, 5});
    frame();
    bulletAt(crate->position());
    g.getComponent<Bomb>()->damage();  // the blast lands in the same frame as the bullet
    frame(2);
    EXPECT_EQ(count("drop"), 1);
    EXPECT_EQ(count("box"), 0);
}

}  // namespace
}  // namespace worldtest

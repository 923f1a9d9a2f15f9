// The generated art and sound: every item the game needs is named, everything comes out the
// same on every run, and what must be told apart can be told apart without colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/content/ContentTable.h"
#include "game/content/SoundCheck.h"

using namespace content;

namespace {

// Holds the generated content to three things: names that can be looked up, bytes that repeat, and
// properties that can be measured in each picture and clip. The tests walk the sprite, sound and
// tile tables, make the items afresh and compare them by hash, by pixel or through checkClip. The
// later tests drive Library, whose shared, delayed and helper-thread results are held against a
// direct make of the same name. The tests keep no state between them, so they may run in any
// order.
TEST(ContentTable, NamesEverySpriteAndSoundTheGameNeeds) {
    const char* sprites[] = {
        "survivor_pistol", "survivor_shotgun", "survivor_rifle", "survivor_pistol_shoot", "survivor_shotgun_shoot",
        "survivor_rifle_shoot", "zombie_green", "zombie_white", "zombie_red", "zombie_dead", "boss", "crate", "fuel_can",
        "fuel_can_burnt", "pickup_money", "pickup_restore_hp", "pickup_restore_ammo", "pickup_snow", "pickup_bomb_item",
        "bullet", "grenade", "scorch", "blood_0", "blood_1", "key", "gate", "flashlight", "dark_wall", "safe_zone",
        "finish_zone", "ui_button", "ui_button_pressed", "ui_panel", "ui_joystick_base", "ui_joystick_handle",
        "ui_button_round", "ui_bar_back", "ui_bar_fill", "icon_coin", "icon_heart", "icon_grenade", "icon_ammo",
        "icon_star", "icon_star_empty", "icon_pause", "icon_fire", "icon_gun_change", "icon_lock", "icon_music",
        "icon_skull", "icon_back", "icon_pistol", "icon_shotgun", "icon_rifle"};
    // A failed lookup is a null pointer. EXPECT, not ASSERT, so one run lists all the missing
    // names.
    for (const char* n : sprites) EXPECT_NE(findSprite(n), nullptr) << n;

    const char* sounds[] = {"shot_pistol", "shot_shotgun", "shot_rifle", "reload_pistol", "reload_shotgun",
                            "reload_rifle", "gun_empty", "bullet_wall", "hit", "hurt", "death", "reborn", "level_up",
                            "pickup_money", "pickup_restore_hp", "pickup_restore_ammo", "pickup_snow",
                            "pickup_bomb_item", "explosion", "fuel_can", "grenade_throw", "unbox", "zombie_groan_0",
                            "zombie_death", "boss_roar", "footstep_0", "button_click", "countdown", "fanfare",
                            "game_over"};
    for (const char* n : sounds) EXPECT_NE(findSound(n), nullptr) << n;
    // The Library tests loop over songNames(), and with an empty list they would pass without
    // checking a song.
    EXPECT_GE(songNames().size(), 2u);

    // Animations where motion matters.
    struct Anim {
        const char* prefix;
        // A minimum, so an animation may gain frames without a change here.
        size_t atLeast;
    };
    for (const Anim& a : {Anim{"survivor_pistol_walk", 4}, Anim{"survivor_shotgun_walk", 4}, Anim{"survivor_rifle_walk", 4},
                          Anim{"zombie_green_walk", 4}, Anim{"zombie_white_walk", 4}, Anim{"zombie_red_walk", 4},
                          Anim{"zombie_green_attack", 3}, Anim{"zombie_white_attack", 3}, Anim{"zombie_red_attack", 3},
                          Anim{"boss_walk", 4}, Anim{"boss_attack", 3}, Anim{"explosion", 6}, Anim{"blood", 2}})
        EXPECT_GE(animationFrames(a.prefix).size(), a.atLeast) << a.prefix;

    // One set serves both tables. The prefix keeps a name that is rightly in each, such as
    // "pickup_money", from counting as a repeat; insert() gives false in .second only for a repeat
    // within one table.
    std::set<std::string> seen;
    for (auto& d : spriteTable()) EXPECT_TRUE(seen.insert("sprite " + d.name).second) << "twice: " << d.name;
    for (auto& d : soundTable()) EXPECT_TRUE(seen.insert("sound " + d.name).second) << "twice: " << d.name;
}

// Made forward and then backward: a maker that leaned on shared state (a generator kept
// between calls, the clock, memory left uninitialised) would come out different.
TEST(ContentTable, GeneratesTheSameBytesEveryTimeInAnyOrder) {
    // Filled in table order, so entry i belongs to row i of its table when the backward pass looks
    // it up.
    std::vector<uint64_t> sprites, sounds;
    for (auto& d : spriteTable()) sprites.push_back(hashImage(d.make()));
    for (auto& d : soundTable()) sounds.push_back(hashClip(d.make()));
    // The test comes before the decrement: three rows are visited as 2, 1, 0. An unsigned index
    // could not stop on i >= 0, which is true for every value.
    for (size_t i = spriteTable().size(); i-- > 0;)
        EXPECT_EQ(hashImage(spriteTable()[i].make()), sprites[i]) << spriteTable()[i].name;
    for (size_t i = soundTable().size(); i-- > 0;)
        EXPECT_EQ(hashClip(soundTable()[i].make()), sounds[i]) << soundTable()[i].name;
    EXPECT_EQ(hashImage(makeTileset()), hashImage(makeTileset()));
}

// One hash for each kind of content, item by item in table order. Faster ways of drawing
// and synthesising must give the very same bytes; a change meant to be seen or heard
// updates these figures on purpose.
TEST(ContentTable, ComesOutByteForByteAsBefore) {
    // The numbers are the lengths of the two words. Each result is handed on as the third argument
    // of the next call, so a running hash depends on all that came before it.
    uint64_t sprites = hashBytes("sprites", 7), sounds = hashBytes("sounds", 6);
    for (auto& d : spriteTable()) {
        const uint64_t h = hashImage(d.make());
        // The picture's hash goes in first, then the name on top of it. Renaming, adding, removing
        // or moving a row therefore changes the final figure even when no pixel does.
        sprites = hashBytes(d.name.data(), d.name.size(), hashBytes(&h, sizeof h, sprites));
    }
    for (auto& d : soundTable()) {
        const uint64_t h = hashClip(d.make());
        sounds = hashBytes(d.name.data(), d.name.size(), hashBytes(&h, sizeof h, sounds));
    }
    // A mismatch tells which kind of content changed, not which item. The message prints the new
    // value in hex, ready to be copied here if the change was meant.
    EXPECT_EQ(sprites, 0x8b6a2a5ee6592d53ull) << std::hex << "sprites now hash to 0x" << sprites;
    EXPECT_EQ(sounds, 0xbea23b54eee5e8d6ull) << std::hex << "sounds now hash to 0x" << sounds;
    EXPECT_EQ(hashImage(makeTileset()), 0x2605a895ab4e9e7ull) << std::hex << "the tileset now hashes to 0x" << hashImage(makeTileset());
}

// The fourth byte of a pixel is its alpha: 0 gives 0, 255 gives 1.
float alphaAt(const engine::Bitmap& img, int x, int y) { return img.at(x, y)[3] / 255.0f; }

TEST(Sprites, AreWellFormed) {
    // Tiles are in the sprite table too, and their names decide which of the two sets of rules
    // below applies.
    std::set<std::string> tiles;
    for (auto& t : tileTable()) tiles.insert(t.name);
    for (auto& d : spriteTable()) {
        SCOPED_TRACE(d.name);
        const engine::Bitmap img = d.make();
        // An assertion, because the coverage below divides by width times height.
        ASSERT_FALSE(img.empty());
        // Four bytes a pixel and no padding between rows. The cast comes first so that the whole
        // product is worked out in size_t.
        ASSERT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height * 4);
        float covered = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) covered += alphaAt(img, x, y);
        // The sum is of alpha, not of pixels touched: two half-clear pixels count as one solid
        // one.
        covered /= static_cast<float>(img.width * img.height);
        if (tiles.count(d.name)) {
            EXPECT_EQ(img.width, kTileSize);
            EXPECT_EQ(img.height, kTileSize);
            EXPECT_GT(covered, 0.95f) << "a tile covers its square";
        } else {
            // Half a percent: in a 64 x 64 picture, the worth of about 21 solid pixels.
            EXPECT_GT(covered, 0.005f) << "something is drawn";
            // Bodies and icons stand free: their corners are see-through, so no box shows.
            for (auto [x, y] : {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}})
                EXPECT_LT(alphaAt(img, x, y), 0.05f) << "corner " << x << "," << y;
        }
    }
}

// Greyscale (what a viewer without colour vision sees), weighted by coverage.
std::vector<float> grey(const engine::Bitmap& img) {
    std::vector<float> g;
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        const float a = img.pixels[i + 3] / 255.0f;
        // The picture is laid over mid-grey. A clear pixel gives 0.5 whatever colour its bytes
        // hold, solid black gives 0, and half-clear white gives 0.5 * 1 + 0.5 * 0.5 = 0.75. Shape
        // thus counts as well as shade.
        g.push_back(a * (0.2126f * img.pixels[i] + 0.7152f * img.pixels[i + 1] + 0.0722f * img.pixels[i + 2]) / 255.0f +
                    (1 - a) * 0.5f);
    }
    return g;
}

// Share of the pixels that differ clearly in brightness.
float clearlyDifferent(const std::vector<float>& a, const std::vector<float>& b) {
    int n = 0;
    // Each comparison adds 0 or 1. The index runs over a's size, so b must be at least as long,
    // and a must not be empty or the share would be 0 / 0.
    for (size_t i = 0; i < a.size(); ++i) n += std::fabs(a[i] - b[i]) > 0.15f;
    return static_cast<float>(n) / static_cast<float>(a.size());
}

TEST(Sprites, ThingsThatMeanDifferentThingsDifferWithoutColour) {
    struct Group {
        std::vector<std::string> names;
        // A share of the pixels that each pair in the group must exceed: 0.01 of a 64 x 64 picture
        // is 41 pixels or more.
        float minDifference;
    };
    const Group groups[] = {
        {{"pickup_money", "pickup_restore_hp", "pickup_restore_ammo", "pickup_snow", "pickup_bomb_item"}, 0.1f},
        {{"zombie_green_walk_0", "zombie_white_walk_0", "zombie_red_walk_0"}, 0.05f},
        {{"survivor_pistol", "survivor_shotgun", "survivor_rifle"}, 0.01f},
        {{"icon_coin", "icon_heart", "icon_grenade", "icon_ammo", "icon_star"}, 0.1f},
    };
    for (const Group& g : groups) {
        std::vector<std::vector<float>> greys;
        // Each picture is made once and then used in all its pairs; five names give ten pairs.
        for (auto& n : g.names) greys.push_back(grey(makeSprite(n)));
        for (size_t i = 0; i < greys.size(); ++i)
            for (size_t j = i + 1; j < greys.size(); ++j) {
                // Stops the test before clearlyDifferent could read past the end of a shorter
                // picture.
                ASSERT_EQ(greys[i].size(), greys[j].size()) << g.names[i] << " and " << g.names[j] << " share a size";
                const float d = clearlyDifferent(greys[i], greys[j]);
                EXPECT_GT(d, g.minDifference) << g.names[i] << " vs " << g.names[j];
            }
    }
}

TEST(Tileset, HoldsEveryTileInOrderAndMarksWhatBlocks) {
    const engine::Bitmap sheet = makeTileset();
    const auto& tiles = tileTable();
    // Rounds up, so a part-filled last row counts. If there were 4 columns, 9 tiles would need (9
    // + 3) / 4 = 3 rows.
    const int rows = static_cast<int>((tiles.size() + kTilesetColumns - 1) / kTilesetColumns);
    ASSERT_EQ(sheet.width, kTilesetColumns * kTileSize);
    ASSERT_EQ(sheet.height, rows * kTileSize);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const engine::Bitmap tile = makeSprite(tiles[i].name);
        // Tiles run left to right, then down. With 4 columns, tile 6 would sit in column 2 of row
        // 1.
        const int ox = static_cast<int>(i % kTilesetColumns) * kTileSize, oy = static_cast<int>(i / kTilesetColumns) * kTileSize;
        // Both loops stop at the first pixel that differs, so a wrong tile is reported once.
        bool same = true;
        for (int y = 0; y < kTileSize && same; ++y)
            for (int x = 0; x < kTileSize && same; ++x) same = std::equal(tile.at(x, y), tile.at(x, y) + 4, sheet.at(ox + x, oy + y));
        EXPECT_TRUE(same) << tiles[i].name;
        // rfind with position 0 matches only at the start of the name. A new solid tile must take
        // this prefix or be added here, and a floor must not take it.
        const bool wall = tiles[i].name.rfind("tile_wall_", 0) == 0 || tiles[i].name == "dark_wall";
        EXPECT_EQ(tiles[i].solid, wall) << tiles[i].name;
    }
}

TEST(Sounds, AreShortLoudEnoughAndSilentAtTheirEnds) {
    for (auto& d : soundTable()) {
        const engine::AudioClip clip = makeSound(d.name);
        EXPECT_EQ(clip.name, d.name);
        EXPECT_EQ(clip.sampleRate, engine::AudioClip::kDefaultSampleRate);
        // checkClip returns its complaints as text, none for a good clip. Each becomes a failure
        // of its own and the loop goes on to the next sound.
        for (const std::string& p : checkClip(clip, d.song)) ADD_FAILURE() << d.name << ": " << p;
    }
}

TEST(SoundCheck, CatchesClicksClippingAndSilence) {
    auto clip = [](std::vector<int16_t> s) {
        engine::AudioClip c;
        c.samples = std::move(s);
        return c;
    };
    std::vector<int16_t> good(4410, 0);
    // A sine that fades in a straight line, its peak near 8000 half-way. The loop leaves the first
    // and last samples at zero, so the clip begins and ends in silence.
    for (size_t i = 1; i + 1 < good.size(); ++i) good[i] = static_cast<int16_t>(16000 * std::sin(i * 0.05) * (1 - i / 4410.0));
    // The control: the broken clips below are copies of this one with one thing spoilt, so it must
    // pass first.
    EXPECT_TRUE(checkClip(clip(good), false).empty());

    auto clicky = good;
    clicky.back() = 9000;
    auto clipped = good;
    // The largest value an int16_t holds.
    clipped[100] = 32767;
    auto late = good;
    // Silences the first half; the rest still sounds.
    std::fill(late.begin(), late.begin() + 2205, 0);
    const std::vector<int16_t> silent(4410, 0);
    struct Case {
        const char* what;
        std::vector<int16_t> samples;
        // Part of the complaint's wording, so rewording checkClip's messages means changing these
        // too.
        const char* says;
    };
    for (const Case& c : {Case{"click at the end", clicky, "ends at"}, Case{"full scale", clipped, "full scale"},
                          Case{"late start", late, "first heard"}, Case{"silence", silent, "too quiet"}}) {
        auto problems = checkClip(clip(c.samples), false);
        // One fault may draw several complaints; it is enough that the expected one is among them.
        const bool found = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& p) { return p.find(c.says) != std::string::npos; });
        EXPECT_TRUE(found) << c.what;
    }
}

TEST(Library, MakesEachItemOnceAndSharesIt) {
    Library lib;
    auto a = lib.sound("button_click");
    EXPECT_EQ(lib.sound("button_click"), a);
    // Equal addresses show that both calls give the one stored picture, not two equal ones.
    EXPECT_EQ(&lib.image("crate"), &lib.image("crate"));
    EXPECT_EQ(hashImage(lib.image("crate")), hashImage(makeSprite("crate")));
    engine::SpritePtr crate = lib.sprite("crate");
    EXPECT_EQ(lib.sprite("crate"), crate);
    EXPECT_FLOAT_EQ(crate->worldSize().x, 1.0f);  // a crate is one tile wide
    // The count covers whole rows, empty cells included: 9 tiles in 4 columns would give 12. The
    // order matters, as the integer division must round before the multiplication.
    EXPECT_EQ(lib.tileset().tileCount(), static_cast<int>(tileTable().size() + kTilesetColumns - 1) / kTilesetColumns * kTilesetColumns);
}

// Songs are handed out before they are made: the clip's length is the song's, and the
// samples that arrive (made on helper threads, or when first heard) are the song itself.
TEST(Library, HandsOutSongsAtOnceAndMakesTheSameSamplesLater) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "on helper threads" : "when first heard");
        Library lib;
        // Set before the first sound() call, so each song is asked for in the mode under test.
        lib.makeSongsInBackground(background);
        for (const std::string& name : songNames()) {
            engine::AudioClipPtr clip = lib.sound(name);
            const engine::AudioClip made = makeSound(name);
            // Asked before waitForSamples(), so the length has to be right without the samples
            // having been waited for.
            EXPECT_EQ(clip->frames(), made.samples.size()) << name;
            EXPECT_EQ(clip->sampleRate, made.sampleRate) << name;
            EXPECT_EQ(clip->name, name);
            // EXPECT_TRUE on a comparison keeps a failure from printing sample values.
            EXPECT_TRUE(clip->waitForSamples() == made.samples) << name;
            ASSERT_NE(clip->samplesIfReady(), nullptr) << name;
        }
    }
}

// Pictures made ahead on helper threads are the pictures made on demand; a library that goes
// before its helpers are done waits for them.
TEST(Library, PicturesPreparedAheadAreThePicturesMadeOnDemand) {
    const std::vector<std::string> art = interfaceArt();
    ASSERT_FALSE(art.empty());
    EXPECT_EQ(art.front(), "menu_backdrop");
    for (const std::string& name : art)
        EXPECT_TRUE(name.rfind("ui_", 0) == 0 || name.rfind("icon_", 0) == 0 || name.rfind("menu_", 0) == 0) << name;
    {
        Library lib;
        // An unknown name and a repeated one are in the list on purpose: prepare() must get past
        // both.
        lib.prepare({"crate", "no_such_picture", "icon_coin", "crate"});
        lib.prepare(art);  // again, with some already on their way
        // Asked for straight after prepare(), when the picture may be done, under way or not yet
        // begun; the bytes must be the same in each case.
        EXPECT_EQ(hashImage(lib.image("icon_coin")), hashImage(makeSprite("icon_coin")));
        EXPECT_EQ(hashImage(lib.image("crate")), hashImage(makeSprite("crate")));
        EXPECT_EQ(hashImage(lib.image("menu_backdrop")), hashImage(makeSprite("menu_backdrop")));
        EXPECT_EQ(&lib.image("crate"), &lib.image("crate"));
    }
    // Closed with pictures and songs still being made: it waits for the one, stops the other.
    Library leftBehind;
    // No expectation follows. What is tested is that the destructor, run at the closing brace,
    // returns without a hang or a crash.
    leftBehind.prepare(art);
    leftBehind.makeSongsInBackground(true);
    for (const std::string& name : songNames()) (void)leftBehind.sound(name);
}

}  // namespace

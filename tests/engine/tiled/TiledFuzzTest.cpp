// Damaged maps: a seeded mutation loop over a sound map and its tileset, for a bounded time.
// Nothing may crash (the sanitizer build watches reads out of bounds), and every map refused
// comes with at least one message naming its file, in printable text only.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "TiledFixture.h"
#include "support/TimeBudget.h"

using namespace engine;
using namespace tiledtest;

namespace {

// Pieces that make JSON go wrong in interesting ways rather than only unreadable.
const char* const kTokens[] = {"0", "-1", "4294967295", "1e309", "2147483648", "[]", "{}", "null", "true",
                               "\"\"", "\"tilelayer\"", "\"objectgroup\"", "\"group\"", "\"object\"",
                               "\"class\"", ",", ":", "[", "{", "]", "}", "\"base64\"", "3.5", "1e9"};

std::string mutate(std::string s, std::mt19937& rng) {
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = rng() % s.size();
        switch (rng() % 5) {
            case 0: s[at] = static_cast<char>(rng() % 256); break;
            case 1: s.erase(at, 1 + rng() % 8); break;
            case 2: s.insert(at, kTokens[rng() % std::size(kTokens)]); break;
            case 3: {
                // Replace a number in place, where structure survives and values go wrong.
                size_t b = at;
                while (b < s.size() && !(s[b] >= '0' && s[b] <= '9')) ++b;
                size_t end = b;
                while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == '.')) ++end;
                if (b < s.size()) s.replace(b, end - b, kTokens[rng() % 5]);
                break;
            }
            default: {
                const size_t from = rng() % s.size(), len = 1 + rng() % 32;
                s.insert(at, s.substr(from, len));
            }
        }
    }
    return s;
}

TEST(TiledFuzz, DamagedMapsAreRefusedWithMessagesAndNeverCrash) {
    // Seconds of mutation; TILED_FUZZ_SECONDS asks for a longer run by hand.
    double seconds = 2.0;
    if (const char* env = std::getenv("TILED_FUZZ_SECONDS")) seconds = std::atof(env);
    std::mt19937 rng(20261223);
    const Files sound = files();
    TiledLimits limits;
    limits.maxMapCells = 4096;  // small bounds, so grown sizes are refused quickly
    testtime::Rounds runs(seconds, 51);
    int refused = 0;
    for (; runs.more(); runs.done()) {
        Files f = sound;
        const bool spoilTileset = rng() % 4 == 0;
        std::string& target = f.bytes[spoilTileset ? "levels/tiles.tsj" : "levels/yard.tmj"];
        target = mutate(target, rng);
        std::vector<std::string> errors;
        auto m = load(f, errors, limits);
        if (!m) {
            ++refused;
            ASSERT_FALSE(errors.empty()) << "refused without a message:\n" << target;
            for (const auto& e : errors) {
                ASSERT_EQ(e.rfind("'levels/", 0), 0u) << e;
                // Whatever bytes the file holds, a message shows them escaped.
                for (unsigned char c : e) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << e;
            }
        } else {
            // What is accepted is consistent: every tile is in a tileset, every layer its size.
            for (const auto& l : m->layers) {
                if (l.kind != TiledLayer::Kind::Tiles) continue;
                ASSERT_EQ(l.gids.size(), static_cast<size_t>(l.width) * static_cast<size_t>(l.height));
                for (uint32_t g : l.gids) ASSERT_TRUE((g & TiledMap::kGidMask) == 0 || m->tilesetFor(g));
            }
        }
    }
    EXPECT_TRUE(runs.enough()) << runs.summary("maps");
    EXPECT_GT(refused, 0);
}

}  // namespace

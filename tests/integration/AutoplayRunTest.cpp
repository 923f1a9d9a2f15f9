// The autoplayer driving the deadtown executable: its flags, its report, and that what it
// pressed is an ordinary recording.
#include "integration/Deadtown.h"

#include <filesystem>

#include "engine/render/ImageIO.h"

namespace {

int numberAfter(const std::string& json, const std::string& key, size_t from = 0);

class AutoplayRun : public ScratchDirTest {
protected:
    AutoplayRun() : ScratchDirTest("dt-autoplay-") {}
    // A headless run with a fresh store of its own.
    std::string headless(const std::string& store, const std::string& extra) {
        return "--headless --data-dir " + (dir / store).string() + " " + extra;
    }
};

TEST_F(AutoplayRun, ARecordedRunReplaysWithoutTheBotToTheSameReportAndTheSameSeedPlaysTheSameRun) {
    // The stick bot, and the mouse bot, whose pointer aims and fires: what it did is all in
    // the recording.
    for (std::string bot : {"", "mouse"}) {
        SCOPED_TRACE("bot '" + bot + "'");
        const fs::path rec = dir / (bot + "bot.rec"), a = dir / (bot + "a.json"), b = dir / (bot + "b.json"),
                       c = dir / (bot + "c.json");
        const std::string arena = "--scene 3 --frames 1500 --seed 11 --autoplay " + bot + " ";
        RunResult played = deadtown(headless(bot + "a", arena + "--record " + rec.string() + " --report " + a.string()));
        ASSERT_EQ(played.status, 0) << played.output;
        RunResult replay = deadtown(
            headless(bot + "b", "--scene 3 --frames 1500 --seed 11 --replay " + rec.string() + " --report " + b.string()));
        ASSERT_EQ(replay.status, 0) << replay.output;
        const std::string ja = slurp(a);
        EXPECT_NE(ja.find("\"run\": {"), std::string::npos) << ja;
        EXPECT_EQ(ja, slurp(b));
        // The bot pressed something: the recording is not all empty frames.
        EXPECT_NE(slurp(rec).find(" k="), std::string::npos);
        if (bot == "mouse") {
            EXPECT_GT(numberAfter(ja, "enemyKilledInCurrentMission"), 0) << "the pointer's shots killed" << ja;
        }

        RunResult again = deadtown(headless(bot + "c", arena + "--report " + c.string()));
        ASSERT_EQ(again.status, 0) << again.output;
        EXPECT_EQ(ja, slurp(c));
    }
}

TEST_F(AutoplayRun, ItsFlagsGoTogetherOrSaySoByName) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--headless --frames 5 --loops 2", "--loops needs --autoplay"},
        {"--headless --frames 5 --autoplay-gameover 2", "--autoplay-gameover needs --autoplay"},
        {"--headless --autoplay --autoplay-gameover 5", "--autoplay-gameover: '5'"},
        {"--headless --autoplay --loops 0", "--loops: '0'"},
        {"--headless --autoplay --replay x.rec", "--autoplay and --replay"},
        {"--headless --autoplay joystick", "--autoplay: 'joystick' is not a bot"},
    };
    for (auto& c : cases) {
        RunResult r = deadtown(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
    }
}

}  // namespace

namespace {

// The figure after `"key": ` in `json`, from `from` on; -1 when absent.
int numberAfter(const std::string& json, const std::string& key, size_t from) {
    size_t at = json.find("\"" + key + "\": ", from);
    if (at == std::string::npos) return -1;
    return std::atoi(json.c_str() + at + key.size() + 4);
}

// One mission's line of the run record, or empty.
std::string missionLine(const std::string& json, int mission) {
    size_t at = json.find("{\"mission\": " + std::to_string(mission) + ",");
    if (at == std::string::npos) return {};
    return json.substr(at, json.find('}', at) - at + 1);
}

TEST_F(AutoplayRun, FromAFreshStoreTheBotFinishesEveryMissionAndReachesTheGameEndThenLosesAMissionOnPurpose) {
    const fs::path rec = dir / "game.rec", a = dir / "a.json";
    // A cap far above the game's length: a bot that gets stuck fails here instead of hanging.
    // The bot wins mission 4 at the first try on about one seed in two; this is one of them.
    const std::string run = "--frames 150000 --seed 4 ";
    RunResult bot = deadtown(headless("a", run + "--autoplay --record " + rec.string() + " --report " + a.string()));
    ASSERT_EQ(bot.status, 0) << bot.output;
    EXPECT_NE(bot.output.find("autoplay done"), std::string::npos) << bot.output;
    const std::string j = slurp(a);
    EXPECT_NE(j.find("\"scenes\": [0, 1, 2, 3, 8, 1, 2, 4, 8, 1, 2, 5, 8, 1, 2, 6, 8, 10]"), std::string::npos) << j;
    EXPECT_EQ(numberAfter(j, "gameEnds"), 1);
    const size_t prefs = j.find("\"prefs\"");
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m));
        const std::string line = missionLine(j, m);
        ASSERT_FALSE(line.empty()) << j;
        EXPECT_NE(line.find("\"finished\": true"), std::string::npos) << line;
        const int stars = numberAfter(line, "stars");
        EXPECT_GE(stars, 2);
        EXPECT_LE(stars, 5);
        // The game's own bookkeeping: the stars stored and the next mission unlocked.
        EXPECT_EQ(numberAfter(j, "STAR_MISSION_" + std::to_string(m), prefs), stars);
        if (m < 4) {
            EXPECT_EQ(numberAfter(j, "UNLOCK_MISSION_" + std::to_string(m + 1), prefs), 1);
        }
        EXPECT_GT(numberAfter(line, "kills"), 0);
    }

    // Every shop visit spent what its goods cost: 100 a grenade, 50 for ten cartridges, 2000
    // and 5000 for the guns.
    int spentOnGoods = 0;
    for (size_t at = j.find("{\"in\": "); at != std::string::npos; at = j.find("{\"in\": ", at + 1)) {
        int c0, b0, s0, r0, c1, b1, s1, r1;
        char g0[6], f0[6], g1[6], f1[6];
        ASSERT_EQ(std::sscanf(j.c_str() + at,
                              "{\"in\": {\"coin\": %d, \"bombs\": %d, \"ammoShotgun\": %d, \"ammoRifle\": %d, "
                              "\"shotgun\": %5[a-z], \"rifle\": %5[a-z]}, \"out\": {\"coin\": %d, \"bombs\": %d, "
                              "\"ammoShotgun\": %d, \"ammoRifle\": %d, \"shotgun\": %5[a-z], \"rifle\": %5[a-z]}}",
                              &c0, &b0, &s0, &r0, g0, f0, &c1, &b1, &s1, &r1, g1, f1),
                  12)
            << j.substr(at, 300);
        const int goods = 100 * (b1 - b0) + 5 * (s1 - s0) + 5 * (r1 - r0) +
                          2000 * (std::string(g1) != g0) + 5000 * (std::string(f1) != f0);
        EXPECT_EQ(c0 - c1, goods) << j.substr(at, 300);
        spentOnGoods += goods;
    }
    EXPECT_GT(spentOnGoods, 0) << "the bot bought nothing";

#if !defined(__SANITIZE_ADDRESS__)
    // (A sanitized game takes minutes; there the arena's recording stands for this one.)
    // What the bot pressed is all the game needs to play the same game again, to the frame
    // where the bot stopped.
    const fs::path b = dir / "b.json";
    const int frames = numberAfter(j, "frames");
    ASSERT_GT(frames, 0);
    RunResult replay = deadtown(headless("b", "--seed 4 --frames " + std::to_string(frames) + " --replay " + rec.string() +
                                                " --report " + b.string()));
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(j, slurp(b));
#endif

    // A second run on the same store loses mission 1 on purpose: two reborns, then game over
    // and the way out to the shop; the store keeps the deaths and the stars earned before.
    const fs::path c = dir / "c.json";
    RunResult lose = deadtown(headless("a", "--frames 30000 --seed 4 --autoplay --autoplay-gameover 1 --report " + c.string()));
    ASSERT_EQ(lose.status, 0) << lose.output;
    const std::string k = slurp(c);
    EXPECT_NE(k.find("\"scenes\": [0, 1, 2, 3, 2]"), std::string::npos) << k;
    const std::string lost = missionLine(k, 1);
    EXPECT_EQ(numberAfter(lost, "deaths"), 3) << lost;
    EXPECT_EQ(numberAfter(lost, "reborns"), 2) << lost;
    EXPECT_NE(lost.find("\"finished\": false"), std::string::npos) << lost;
    const size_t kPrefs = k.find("\"prefs\"");
    EXPECT_EQ(numberAfter(k, "TOTAL_DEAD", kPrefs), std::max(0, numberAfter(j, "TOTAL_DEAD", prefs)) + 3);
    EXPECT_EQ(numberAfter(k, "STAR_MISSION_1", kPrefs), numberAfter(j, "STAR_MISSION_1", prefs));
    EXPECT_EQ(numberAfter(k, "UNLOCK_MISSION_4", kPrefs), 1);
}

// The run that ends at the game end waits for that scene's picture, and takes it once the
// scene has faded in, not black.
TEST_F(AutoplayRun, TheLastScenesPictureIsTakenFullyShown) {
    const std::filesystem::path shots = dir / "shots";
    const RunResult r = deadtown(headless("store", "--scene 10 --autoplay --seed 3 --shots " + shots.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* name : {"scene-10-1.png", "last.png"}) {
        SCOPED_TRACE(name);
        engine::Bitmap picture;
        std::string error;
        ASSERT_TRUE(engine::loadImage((shots / name).string(), picture, error)) << error;
        double sum = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* p = picture.at(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        EXPECT_GT(sum / (picture.width * picture.height), 15.0) << "mean brightness out of 255 (a black cover is near 0)";
    }
}

}  // namespace

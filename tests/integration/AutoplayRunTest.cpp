// The autoplayer driving the deadtown executable: its flags, its report, and that what it
// pressed is an ordinary recording.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

Outcome deadtown(const std::string& args) {
    Outcome r;
    std::string cmd = std::string(DEADTOWN_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AutoplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dt-autoplay-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A headless run with a fresh store of its own.
    std::string headless(const std::string& store, const std::string& extra) {
        return "--headless --data-dir " + (dir / store).string() + " " + extra;
    }
    fs::path dir;
};

TEST_F(AutoplayRun, ARecordedRunReplaysWithoutTheBotToTheSameReportAndTheSameSeedPlaysTheSameRun) {
    const fs::path rec = dir / "bot.rec", a = dir / "a.json", b = dir / "b.json", c = dir / "c.json";
    const std::string arena = "--scene 3 --frames 1500 --seed 11 ";
    Outcome bot = deadtown(headless("a", arena + "--autoplay --record " + rec.string() + " --report " + a.string()));
    ASSERT_EQ(bot.status, 0) << bot.output;
    Outcome replay = deadtown(headless("b", arena + "--replay " + rec.string() + " --report " + b.string()));
    ASSERT_EQ(replay.status, 0) << replay.output;
    const std::string ja = slurp(a);
    EXPECT_NE(ja.find("\"run\": {"), std::string::npos) << ja;
    EXPECT_EQ(ja, slurp(b));
    // The bot pressed something: the recording is not all empty frames.
    EXPECT_NE(slurp(rec).find(" k="), std::string::npos);

    Outcome again = deadtown(headless("c", arena + "--autoplay --report " + c.string()));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(ja, slurp(c));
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
    };
    for (auto& c : cases) {
        Outcome r = deadtown(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
    }
}

}  // namespace

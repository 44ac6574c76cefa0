// The player's path between levels, end to end through the built program:
// from a fresh data folder the home screen opens, its Play button starts the
// next level, the win leads into the level-complete screen and Home back to
// the home screen, for levels 1 to 3, the gift box opening on its interval
// (every second level here). Runs are killed (SIGKILL) at seeded moments
// around the payments and started again on the same data, each playing the
// level the saved progress stands at.
//
// Whatever the moment of a kill, no reward is paid twice, every won level's
// coins are paid, and what was paid is what the player holds after a restart:
// the coins and the gift box's fill on the home screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program/ChildProcess.h"
#include "tests/platform/files/TempDir.h"

namespace {

namespace fs = std::filesystem;
using apptest::Child;
using Clock = std::chrono::steady_clock;

constexpr int kLevels = 3;
constexpr int kGiftInterval = 2;
// The registration gift, a won level's coins and the gift box's coins in the shipped rewards.
constexpr int kStartCoins = 200;
constexpr int kLevelCoins = 40;
constexpr int kBoxCoins = 100;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The lines of the flow between levels, for a failure's message.
std::string GameLines(const std::string& log) {
    std::istringstream lines(log);
    std::string out;
    for (std::string line; std::getline(lines, line);)
        for (const char* part : {"Level start: ", "Level won: ", "Reward paid: ", "Home screen: ", "won before its rewards"})
            if (const size_t at = line.find(part); at != std::string::npos) out += line.substr(at) + "\n";
    return out;
}

// One level played from the home screen: the stored play of the first levels
// (tests/app/play/win_first_levels.txt) cut per level and moved so each starts
// with Play on the home screen, then Home on its level-complete screen.
struct LevelScript {
    std::string text;
    int frames = 0;  // the run's length: Home tapped and the home screen shown
};

LevelScript ScriptFor(int level) {
    // The stored script's frames of each level's lesson tap and moves, and
    // where its level starts (Play for level 1, Continue for the others).
    struct Cut {
        int from, to, startedAt;
    };
    const std::map<int, Cut> cuts = {{1, {800, 1300, 760}}, {2, {1700, 2500, 1480}}, {3, {3250, 3840, 3240}}};
    const Cut cut = cuts.at(level);
    std::istringstream lines(ReadFile(fs::path(TT_SOURCE_DIR) / "tests/app/play/win_first_levels.txt"));
    std::string out = "760 0 down 360 250\n762 0 up 360 250\n";
    int last = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const int frame = std::stoi(line.substr(0, line.find(' ')));
        if (frame < cut.from || frame > cut.to) continue;
        const int moved = frame - cut.startedAt + 760;
        last = std::max(last, moved);
        out += std::to_string(moved) + line.substr(line.find(' ')) + "\n";
    }
    const int home = last + 300;
    out += std::to_string(home) + " 0 down 360 88\n" + std::to_string(home + 2) + " 0 up 360 88\n";
    return {out, home + 240};
}

class BetweenLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped content with a gift box every second level.
        fs::copy(fs::path(TT_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        const fs::path params = content / "Configs" / "ConfigParams.json";
        std::string text = ReadFile(params);
        const std::string from = "\"giftLevelModifier\": 5";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "\"giftLevelModifier\": " + std::to_string(kGiftInterval));
        std::ofstream(params, std::ios::trunc) << text;
    }

    std::vector<std::string> Args(int frames, const fs::path& script) const {
        std::vector<std::string> args = {TT_PROGRAM,   "--headless",    "--offline",     "--dev-log",
                                         "--data-dir", data.string(),   "--content-dir", content.string(),
                                         "--frames",   std::to_string(frames)};
        if (!script.empty()) {
            args.push_back("--input");
            args.push_back(script.string());
        }
        return args;
    }
    std::string Log() const { return ReadFile(data / "quibbet_log.txt"); }

    TempDir dir;
    const fs::path data = dir.Path() / "data";
    const fs::path content = dir.Path() / "content";
};

TEST_F(BetweenLevelsTest, LevelsWonFromTheHomeScreenPayOnceAndKeepWhatWasPaidAcrossKills) {
    std::mt19937 random(20261228);
    // Where a kill lands: just after one of these lines, a seeded while later.
    const std::vector<std::string> moments = {"GAME_CORE :: Level start: ", "GAME_CORE :: Level won: ",
                                              "GAME_CORE :: Reward paid: level_reward_",
                                              "GAME_CORE :: Reward paid: gift_box_", "GAME_CORE :: Home screen: "};
    std::uniform_int_distribution<size_t> pickMoment(0, moments.size() - 1);
    // A headless run steps a level in well under a second: a kill lands within a few frames of its line.
    std::uniform_int_distribution<int> delayMs(0, 25);
    const std::regex started("Level start: ([0-9]+)");

    std::string all;  // every run's log, in order
    int level = 1;    // the level the saved progress should start next
    int kills = 0;
    std::map<int, int> killsOfLevel;
    bool done = false;  // the last level won by a run that was not killed, or seen saved
    for (int run = 0; run < 30 && !done; ++run) {
        // Past the last level the last one's script runs: the level it starts says whether its win was saved.
        const int target = std::min(level, kLevels);
        const LevelScript script = ScriptFor(target);
        const fs::path file = dir.Path() / ("level" + std::to_string(target) + ".txt");
        std::ofstream(file, std::ios::trunc) << script.text;
        // The first runs of each level are killed; then one plays it through.
        const bool kill = killsOfLevel[target] < 3;
        // A gift box's payment is a moment only of a level that opens one.
        std::string moment = moments[pickMoment(random)];
        if (moment.find("gift_box_") != std::string::npos && target % kGiftInterval != 0) moment = moments[2];
        const int delay = delayMs(random);
        // Each run's own log only (a run killed before it opened its log leaves none).
        fs::remove(data / "quibbet_log.txt");
        Child child(Args(script.frames, file));
        ASSERT_TRUE(child.Started());
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        int playing = 0;
        bool killed = false;
        while (child.Running() && Clock::now() < deadline) {
            child.Wait(std::chrono::milliseconds(2));
            const std::string log = Log();
            std::smatch m;
            if (playing == 0 && std::regex_search(log, m, started)) playing = std::stoi(m[1]);
            // The saved progress is elsewhere than the script thought: this run's
            // play would miss its planks, so it ends here like any kill.
            if (playing != 0 && playing != target) {
                child.Signal(SIGKILL);
                killed = true;
                break;
            }
            if (kill && log.find(moment) != std::string::npos) {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                child.Signal(SIGKILL);
                killed = true;
                ++kills;
                ++killsOfLevel[target];
                break;
            }
        }
        ASSERT_TRUE(child.Wait(std::chrono::seconds(30))) << "run " << run << " did not end";
        const std::string log = Log();
        all += log;
        if (std::getenv("TT_SHOW_RUNS"))
            std::printf("run %d, level %d, kill %s+%d ms:\n%s", run, target, kill ? moment.c_str() : "none ", delay,
                        GameLines(log).c_str());
        if (playing != 0 && playing != target) {
            level = playing;
            done = level > kLevels;
            continue;
        }
        // Won here; whether the win was saved shows in the level the next run starts.
        if (log.find("Level won: " + std::to_string(target)) != std::string::npos) {
            level = target + 1;
            done = !killed && target == kLevels;
        }
    }
    ASSERT_TRUE(done) << "levels 1 to " << kLevels << " were not all won; the runs' lines:\n" << GameLines(all);
    EXPECT_GE(kills, 5) << "too few runs were killed to tell";

    // Restarted once more: the home screen shows what was paid.
    {
        fs::remove(data / "quibbet_log.txt");
        Child child(Args(900, {}));
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Wait(std::chrono::seconds(120)));
    }
    const std::string last = Log();
    all += last;
    for (int won = 1; won <= kLevels; ++won) {
        EXPECT_EQ(Count(all, "Reward paid: level_reward_" + std::to_string(won) + ": "), 1)
            << "level " << won << "'s coins";
        const bool box = won % kGiftInterval == 0;
        EXPECT_EQ(Count(all, "Reward paid: gift_box_" + std::to_string(won) + ": "), box ? 1 : 0)
            << "the gift box of level " << won;
    }
    const int boxes = kLevels / kGiftInterval;
    const std::string expected = "Home screen: " + std::to_string(kStartCoins + kLevels * kLevelCoins + boxes * kBoxCoins) +
                                 " coins, gift box " + std::to_string(kLevels % kGiftInterval) + "/" +
                                 std::to_string(kGiftInterval);
    EXPECT_NE(last.find(expected), std::string::npos)
        << "expected \"" << expected << "\" after the restart; the runs' lines:\n" << GameLines(all);
    EXPECT_NE(all.find("Home screen: " + std::to_string(kStartCoins) + " coins, gift box 0/2"), std::string::npos)
        << "a fresh player's home screen";
    // The texts of the screens between levels, the gift box's among them, are all in the shipped table.
    EXPECT_EQ(all.find("KEY NOT FOUND"), std::string::npos) << all.substr(all.find("KEY NOT FOUND") - 120, 160);
    RecordProperty("kills", kills);
}

}  // namespace

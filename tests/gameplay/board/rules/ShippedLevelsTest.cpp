#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/json/JsonSerializer.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "engine/scene/Resources.h"
#include "gameplay/board/rules/BoardSearch.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelVariantData.h"
#include "LevelMeasures.h"
#include "../../../engine/runtime/EngineFixture.h"

using ZUDiru::Utils::JsonValue;

namespace {

struct OrderedLevel {
    std::string clientId;   // the level record
    std::string variant;    // its first (played) variant
    int32_t budget = 0;     // StartingMovesPerVariant[0]
    bool hard = false;
    bool extraHard = false;
};

struct LevelOrderDoc {
    std::vector<OrderedLevel> levels;  // in play order
    int32_t loopLastX = 0;
};

std::optional<LevelOrderDoc> ReadLevelOrder() {
    const std::optional<std::string> text = engine::Resources::LoadText("LiveOps/LevelDataManager.json");
    if (!text) return std::nullopt;
    bool parsed = false;
    const JsonValue doc = ZUDiru::Utils::JsonSerializer::JsonDecode(*text, parsed);
    const JsonValue* models = parsed ? doc.Find("models") : nullptr;
    if (!models || !models->AsList()) return std::nullopt;
    std::vector<std::pair<std::string, OrderedLevel>> byRef;
    std::vector<std::string> order;
    LevelOrderDoc result;
    for (const JsonValue& model : *models->AsList()) {
        const std::string type = model.Find("$type") ? model.Find("$type")->GetString() : "";
        const std::string ref = model.Find("$id") ? model.Find("$id")->GetString() : "";
        if (type == "LevelDataManager.Level") {
            OrderedLevel level;
            level.clientId = model.Find("ClientID") ? model.Find("ClientID")->GetString() : "";
            if (const JsonValue* v = model.Find("LevelModels"); v && v->AsList() && !v->AsList()->empty())
                level.variant = v->AsList()->front().GetString();
            if (const JsonValue* m = model.Find("StartingMovesPerVariant"); m && m->AsList() && !m->AsList()->empty())
                level.budget = m->AsList()->front().ToInt32();
            level.hard = model.Find("IsHard") && model.Find("IsHard")->GetBool();
            level.extraHard = model.Find("IsExtraHard") && model.Find("IsExtraHard")->GetBool();
            byRef.emplace_back(ref, level);
        } else if (type == "LevelDataManager.LevelOrder") {
            if (const JsonValue* list = model.Find("Levels"); list && list->AsList())
                for (const JsonValue& id : *list->AsList()) order.push_back(id.GetString());
            result.loopLastX = model.Find("LoopLastXLevels") ? model.Find("LoopLastXLevels")->ToInt32() : 0;
        }
    }
    for (const std::string& ref : order)
        for (const auto& [r, level] : byRef)
            if (r == ref) result.levels.push_back(level);
    return result;
}

// What one level of the order measures (see LevelMeasures.h).
struct MeasuredLevel {
    int32_t number = 0;
    OrderedLevel entry;
    BoardRules::BoardState board;
    BoardRules::SearchResult search;
    int32_t bound = 0;            // planks plus frozen planks
    int32_t wins = 0;             // of kPlayouts random-shredder playouts
    bool frozen = false, robots = false, keys = false, golden = false;
    LevelMeasures::RobotEffect robotEffect = LevelMeasures::RobotEffect::None;

    double WinRate() const;
    bool NeedsRoom() const { return search.solved && search.optimal > bound; }
};

using LevelMeasures::kPlayouts;
using LevelMeasures::kPlayoutSeed;
// The search effort the robot checks may spend on one board.
constexpr int64_t kRobotSearchCap = 200000;

double MeasuredLevel::WinRate() const { return static_cast<double>(wins) / kPlayouts; }

const char* RobotColumn(const MeasuredLevel& m) {
    if (!m.robots) return "-";
    switch (m.robotEffect) {
        case LevelMeasures::RobotEffect::GuardsShredder: return "guard";
        case LevelMeasures::RobotEffect::BounceNeeded: return "bounce";
        case LevelMeasures::RobotEffect::None: break;
    }
    return "none";
}

class ShippedLevelsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SerializableScriptableMapper::ResetForTests();
        LevelRegistry::ResetForTests();
        SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
    }
    void TearDown() override {
        SerializableScriptableMapper::ResetForTests();
        LevelRegistry::ResetForTests();
        EngineTest::TearDown();
    }

    // Every level of the order, measured; empty (with a failure) when the
    // order or a variant cannot be read.
    static std::vector<MeasuredLevel> MeasureAll() {
        std::vector<MeasuredLevel> all;
        const std::optional<LevelOrderDoc> order = ReadLevelOrder();
        if (!order) {
            ADD_FAILURE() << "the level order cannot be read";
            return all;
        }
        for (const OrderedLevel& entry : order->levels) {
            MeasuredLevel m;
            m.number = static_cast<int32_t>(all.size()) + 1;
            m.entry = entry;
            const std::shared_ptr<LevelVariantData> variant = LevelRegistry::FindVariant(entry.variant);
            if (!variant) {
                ADD_FAILURE() << entry.variant << " not found or refused";
                return {};
            }
            m.board = BoardRules::BoardState::FromLevel(variant->GeneratedLevel(), entry.budget);
            for (const BoardRules::PlankState& p : m.board.planks) {
                m.frozen |= p.Frozen();
                m.keys |= p.Key();
                m.golden |= p.Golden();
            }
            m.robots = !m.board.robots.empty();
            m.search = BoardRules::SolveOptimal(m.board);
            m.bound = LevelMeasures::ShredAndIceBound(m.board);
            m.wins = LevelMeasures::RandomShredderWins(m.board, kPlayouts, kPlayoutSeed);
            if (m.robots)
                m.robotEffect = LevelMeasures::RobotsEffect(m.board, entry.budget, kRobotSearchCap);
            if (variant->PlayerMoves() != entry.budget)
                ADD_FAILURE() << entry.variant << " keeps " << variant->PlayerMoves() << " moves, the order gives "
                              << entry.budget;
            all.push_back(std::move(m));
        }
        return all;
    }
};

// The mean of f over the levels numbered from .. to (both included).
template <typename F>
double Mean(const std::vector<MeasuredLevel>& all, int32_t from, int32_t to, F f) {
    double sum = 0;
    int32_t n = 0;
    for (const MeasuredLevel& m : all)
        if (m.number >= from && m.number <= to) {
            sum += f(m);
            ++n;
        }
    return n > 0 ? sum / n : 0.0;
}

}  // namespace

// Every level of the level order loads, passes every rule, and the exact
// search clears it within its move budget. Prints the table the set is
// tuned by: optimum, budget, the shred-and-ice bound, the random shredder's
// win rate and the flags.
TEST_F(ShippedLevelsTest, EveryLevelIsSolvableWithinItsBudget) {
    const std::optional<LevelOrderDoc> order = ReadLevelOrder();
    ASSERT_TRUE(order);
    EXPECT_GE(order->levels.size(), 60u);
    EXPECT_GE(order->loopLastX, 1);
    EXPECT_LE(order->loopLastX, static_cast<int32_t>(order->levels.size()));

    const std::vector<MeasuredLevel> all = MeasureAll();
    ASSERT_EQ(all.size(), order->levels.size());
    std::set<std::string> seen;
    std::printf("  level  variant    board  planks  optimum  budget  bound  room  random wins  states  robots\n");
    for (const MeasuredLevel& m : all) {
        SCOPED_TRACE(m.entry.clientId + " (" + m.entry.variant + ")");
        EXPECT_TRUE(seen.insert(m.entry.variant).second) << "a variant is played twice";
        ASSERT_TRUE(m.search.solved) << m.search.reason;
        std::printf("  %5d  %-9s  %2dx%-2d  %6zu  %7d  %6d  %5d  %4d  %11.2f  %6lld  %-6s%s%s\n", m.number,
                    m.entry.variant.c_str(), m.board.columns, m.board.rows, m.board.planks.size(), m.search.optimal,
                    m.entry.budget, m.bound, m.search.optimal - m.bound, m.WinRate(),
                    static_cast<long long>(m.search.expanded), RobotColumn(m), m.entry.hard ? "  hard" : "",
                    m.entry.extraHard ? "  extra hard" : "");
        EXPECT_LE(m.search.optimal, m.entry.budget);
        // Tight but fair: a small margin above the optimum.
        EXPECT_LE(m.entry.budget - m.search.optimal, 3);

        // The line found plays out to a win on the level's own budget.
        BoardRules::BoardState played = BoardRules::Replay(m.board, m.search.solution);
        EXPECT_TRUE(played.planks.empty());
        EXPECT_EQ(BoardRules::DecideEnd(played), BoardRules::EndState::Won);
        // One line of play for the first levels (plank anchor in board cells, swipe sign).
        if (m.number <= 3) {
            std::string line = "    play:";
            BoardRules::BoardState replay = m.board;
            for (const BoardRules::SearchStep& step : m.search.solution) {
                const BoardRules::PlankState& p = replay.planks[static_cast<size_t>(replay.IndexOfId(step.plankId))];
                line += " (" + std::to_string(p.anchor.x) + "," + std::to_string(p.anchor.y) + ")" +
                        (p.axis == SwipeState::Vertical ? (step.direction > 0 ? "up" : "down")
                                                        : (step.direction > 0 ? "right" : "left"));
                replay = BoardRules::Replay(replay, {step});
            }
            std::printf("%s\n", line.c_str());
        }
    }
    std::fflush(stdout);
}

// The set as a player meets it: kinds of planks and pieces in their teaching
// order; from level 10 on most levels ask for moves that only make room; the
// careless player wins less often as the levels go on; robots change what a
// robot level asks; hard and extra hard mark the levels that measure hardest.
TEST_F(ShippedLevelsTest, TheSetAsksMoreAsItGoesOn) {
    const std::vector<MeasuredLevel> all = MeasureAll();
    ASSERT_GE(all.size(), 60u);
    const int32_t last = all.back().number;
    for (const MeasuredLevel& m : all) ASSERT_TRUE(m.search.solved) << m.entry.variant << ": " << m.search.reason;

    // First steps come plain; then ice, robots, keys and locks, golden planks, in that order.
    auto first = [&all](bool MeasuredLevel::*kind) {
        for (const MeasuredLevel& m : all)
            if (m.*kind) return m.number;
        return 0;
    };
    EXPECT_EQ(first(&MeasuredLevel::frozen), 9);
    EXPECT_EQ(first(&MeasuredLevel::robots), 17);
    EXPECT_EQ(first(&MeasuredLevel::keys), 25);
    EXPECT_EQ(first(&MeasuredLevel::golden), 35);
    for (const MeasuredLevel& m : all) {
        EXPECT_LE(m.board.columns, 7) << m.entry.variant;
        EXPECT_LE(m.board.rows, 10) << m.entry.variant;
    }

    // Moves that make room: most levels from 10 on, and more of them later.
    int32_t needRoom = 0, from10 = 0;
    for (const MeasuredLevel& m : all)
        if (m.number >= 10) {
            ++from10;
            if (m.NeedsRoom()) ++needRoom;
        }
    EXPECT_GT(needRoom * 4, from10 * 3) << needRoom << " of " << from10 << " levels from 10 on need room";
    auto room = [](const MeasuredLevel& m) { return static_cast<double>(m.search.optimal - m.bound); };
    EXPECT_LT(Mean(all, 1, 8, room), Mean(all, 9, 24, room));
    EXPECT_LT(Mean(all, 9, 24, room), Mean(all, 25, last, room));

    // The random shredder wins less often band by band.
    auto wins = [](const MeasuredLevel& m) { return m.WinRate(); };
    const double firstSteps = Mean(all, 1, 8, wins);
    const double early = Mean(all, 9, 24, wins);
    const double middle = Mean(all, 25, 44, wins);
    const double late = Mean(all, 45, last, wins);
    std::printf("  random shredder wins: levels 1-8 %.2f, 9-24 %.2f, 25-44 %.2f, 45-%d %.2f\n", firstSteps, early,
                middle, last, late);
    EXPECT_GT(firstSteps, early);
    EXPECT_GT(early, middle);
    EXPECT_GT(middle, late);
    int32_t alwaysWon = 0;
    for (const MeasuredLevel& m : all)
        if (m.number >= 10 && m.wins == kPlayouts) ++alwaysWon;
    EXPECT_LE(alwaysWon * 10, from10) << alwaysWon << " levels from 10 on are always won at random";

    // Robots guard a shredder some plank must use, or their bounce is needed.
    for (const MeasuredLevel& m : all) {
        if (m.robots) {
            EXPECT_NE(m.robotEffect, LevelMeasures::RobotEffect::None)
                << m.entry.variant << ": the level plays the same without its robots";
        }
    }

    // The flags: hard levels measure harder than the plain levels around them,
    // extra hard ones harder still. Hard is measured by the random shredder.
    double hardWins = 0, plainWins = 0, extraWins = 0;
    int32_t hard = 0, plain = 0, extra = 0;
    for (const MeasuredLevel& m : all) {
        if (m.number < 9) {
            EXPECT_FALSE(m.entry.hard || m.entry.extraHard) << m.entry.variant << ": a first step flagged hard";
            continue;
        }
        EXPECT_FALSE(m.entry.hard && m.entry.extraHard) << m.entry.variant;
        if (m.entry.extraHard) {
            extraWins += m.WinRate();
            ++extra;
        } else if (m.entry.hard) {
            hardWins += m.WinRate();
            ++hard;
        } else {
            plainWins += m.WinRate();
            ++plain;
        }
        // Within its band of eight, a flagged level is among the harder half.
        if (m.entry.hard || m.entry.extraHard) {
            const int32_t bandFrom = 9 + (m.number - 9) / 8 * 8;
            int32_t easier = 0, inBand = 0;
            for (const MeasuredLevel& o : all)
                if (o.number >= bandFrom && o.number < bandFrom + 8) {
                    ++inBand;
                    if (o.wins >= m.wins) ++easier;
                }
            EXPECT_GE(easier * 2, inBand) << m.entry.variant << " is flagged but easier than most of its band";
        }
    }
    ASSERT_GT(hard, 0);
    ASSERT_GT(extra, 0);
    ASSERT_GT(plain, 0);
    EXPECT_LT(hardWins / hard, plainWins / plain);
    EXPECT_LE(extraWins / extra, hardWins / hard);
}

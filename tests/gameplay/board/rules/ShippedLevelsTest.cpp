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
};

}  // namespace

// Every level of the level order loads, passes every rule, and the exact
// search clears it within its move budget.
TEST_F(ShippedLevelsTest, EveryLevelIsSolvableWithinItsBudget) {
    const std::optional<LevelOrderDoc> order = ReadLevelOrder();
    ASSERT_TRUE(order);
    EXPECT_GE(order->levels.size(), 60u);
    EXPECT_GE(order->loopLastX, 1);
    EXPECT_LE(order->loopLastX, static_cast<int32_t>(order->levels.size()));

    std::set<std::string> seen;
    int32_t number = 0;
    // The level where each kind of plank or piece first shows.
    int32_t firstFrozen = 0, firstRobot = 0, firstKey = 0, firstGolden = 0;
    for (const OrderedLevel& entry : order->levels) {
        ++number;
        SCOPED_TRACE(entry.clientId + " (" + entry.variant + ")");
        EXPECT_TRUE(seen.insert(entry.variant).second) << "a variant is played twice";
        const std::shared_ptr<LevelVariantData> variant = LevelRegistry::FindVariant(entry.variant);
        ASSERT_TRUE(variant) << "not found or refused";
        const BoardRules::BoardState board = BoardRules::BoardState::FromLevel(variant->GeneratedLevel(), entry.budget);
        for (const BoardRules::PlankState& p : board.planks) {
            if (p.Frozen() && !firstFrozen) firstFrozen = number;
            if (p.Key() && !firstKey) firstKey = number;
            if (p.Golden() && !firstGolden) firstGolden = number;
        }
        if (!board.robots.empty() && !firstRobot) firstRobot = number;
        const BoardRules::SearchResult result = BoardRules::SolveOptimal(board);
        ASSERT_TRUE(result.solved) << result.reason;
        std::printf("  level %2d %-10s %2dx%-2d planks %2zu  optimal %2d  budget %2d%s%s\n", number,
                    entry.variant.c_str(), board.columns, board.rows, board.planks.size(), result.optimal,
                    entry.budget, entry.hard ? "  hard" : "", entry.extraHard ? "  extra hard" : "");
        EXPECT_LE(result.optimal, entry.budget);
        // Tight but fair: a small margin above the optimum.
        EXPECT_LE(entry.budget - result.optimal, 3);
        EXPECT_EQ(variant->PlayerMoves(), entry.budget);

        // The line found plays out to a win on the level's own budget.
        BoardRules::BoardState played = BoardRules::Replay(board, result.solution);
        EXPECT_TRUE(played.planks.empty());
        EXPECT_EQ(BoardRules::DecideEnd(played), BoardRules::EndState::Won);
        // One line of play for the first levels (plank anchor in board cells, swipe sign).
        if (number <= 3) {
            std::string line = "    play:";
            BoardRules::BoardState replay = board;
            for (const BoardRules::SearchStep& step : result.solution) {
                const BoardRules::PlankState& p = replay.planks[static_cast<size_t>(replay.IndexOfId(step.plankId))];
                line += " (" + std::to_string(p.anchor.x) + "," + std::to_string(p.anchor.y) + ")" +
                        (p.axis == SwipeState::Vertical ? (step.direction > 0 ? "up" : "down")
                                                        : (step.direction > 0 ? "right" : "left"));
                replay = BoardRules::Replay(replay, {step});
            }
            std::printf("%s\n", line.c_str());
        }
    }
    // First steps come plain; then ice, robots, keys and locks, golden planks, in that order.
    EXPECT_GT(firstFrozen, 5);
    EXPECT_LT(firstFrozen, firstRobot);
    EXPECT_LT(firstRobot, firstKey);
    EXPECT_LT(firstKey, firstGolden);
}

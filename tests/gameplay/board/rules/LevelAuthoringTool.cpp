// The level authoring tool: builds the shipped levels and the level order.
// It is a disabled test so that it never runs with the suite; run it by hand:
//
//   TT_LEVELS_OUT=$PWD/content build/tests/gameplay/gameplay_tests
//       --gtest_also_run_disabled_tests --gtest_filter='LevelAuthoringTool.*'
//   (one command line)
//
// For each entry of the progression below it makes a geometry (grid size),
// runs the level generator over it with a seed, adds the entry's special
// planks (frozen, keys and a lock, golden) and robots, and keeps the first
// seed whose level passes every rule and that the exact search clears with
// an optimal count in the entry's range. The budget is that optimum plus the
// entry's margin. Levels go to Levels/Level_NNN.json, the order to
// LiveOps/LevelDataManager.json.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "engine/scene/Resources.h"
#include "gameplay/board/rules/BoardSearch.h"
#include "gameplay/level/GameGenerator.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelValidator.h"
#include "gameplay/level/LevelVariantData.h"
#include "../../../engine/runtime/EngineFixture.h"

namespace {

struct Spec {
    int w, h;
    float fill;  // share of the cells the planks cover, about
    int colors;
    int frozen = 0;
    int robots = 0;
    int keys = 0;  // with a locked plank when above 0
    int golden = 0;
    float gate = 1.0f;
    int minExtra = 0, maxExtra = 99;  // optimal - (planks + frozen): the moves that make room
    int margin = 2;
    bool hard = false, extraHard = false;
};

// The progression: first steps, then ice, robots, keys and locks, golden
// planks, then everything together on larger boards.
std::vector<Spec> Progression() {
    std::vector<Spec> s;
    auto add = [&s](Spec spec) { s.push_back(spec); };
    //   w  h  fill  col frz rob key gold gate  extra  margin
    // 1-8: first steps.
    add({3, 4, 0.35f, 2, 0, 0, 0, 0, 1.0f, 0, 0, 3});
    add({4, 4, 0.45f, 2, 0, 0, 0, 0, 1.0f, 0, 0, 3});
    add({4, 5, 0.5f, 2, 0, 0, 0, 0, 1.0f, 0, 1, 3});
    add({4, 5, 0.6f, 2, 0, 0, 0, 0, 1.0f, 1, 2, 3});
    add({5, 5, 0.6f, 2, 0, 0, 0, 0, 1.0f, 1, 2, 3});
    add({5, 6, 0.6f, 3, 0, 0, 0, 0, 1.0f, 1, 3, 3});
    add({5, 6, 0.7f, 3, 0, 0, 0, 0, 0.8f, 1, 3, 2});
    add({5, 7, 0.7f, 3, 0, 0, 0, 0, 0.7f, 2, 4, 2});
    // 9-16: ice.
    add({4, 5, 0.5f, 2, 1, 0, 0, 0, 1.0f, 0, 2, 3});
    add({5, 6, 0.6f, 3, 1, 0, 0, 0, 1.0f, 1, 3, 2});
    add({5, 6, 0.7f, 3, 2, 0, 0, 0, 0.8f, 1, 4, 2, true});
    add({5, 7, 0.7f, 3, 1, 0, 0, 0, 0.8f, 2, 4, 2});
    add({6, 7, 0.7f, 3, 2, 0, 0, 0, 0.7f, 2, 5, 2});
    add({6, 7, 0.75f, 4, 2, 0, 0, 0, 0.7f, 2, 5, 2});
    add({6, 8, 0.75f, 4, 2, 0, 0, 0, 0.6f, 3, 6, 2, true});
    add({6, 8, 0.75f, 4, 3, 0, 0, 0, 0.6f, 3, 7, 2});
    // 17-24: robots.
    add({4, 5, 0.5f, 2, 0, 1, 0, 0, 1.0f, 0, 2, 3});
    add({5, 6, 0.6f, 3, 0, 1, 0, 0, 1.0f, 1, 3, 3});
    add({5, 6, 0.65f, 3, 1, 1, 0, 0, 0.8f, 1, 4, 2});
    add({5, 7, 0.7f, 3, 1, 1, 0, 0, 0.8f, 2, 4, 2});
    add({6, 7, 0.7f, 3, 1, 2, 0, 0, 0.7f, 2, 5, 2, true});
    add({6, 7, 0.75f, 4, 2, 1, 0, 0, 0.7f, 2, 5, 2});
    add({6, 8, 0.75f, 4, 1, 2, 0, 0, 0.6f, 3, 6, 2});
    add({6, 8, 0.75f, 4, 2, 2, 0, 0, 0.6f, 3, 7, 2, true});
    // 25-34: keys and locks.
    add({4, 5, 0.55f, 2, 0, 0, 1, 0, 1.0f, 0, 2, 3});
    add({5, 5, 0.6f, 2, 0, 0, 2, 0, 1.0f, 0, 3, 3});
    add({5, 6, 0.65f, 3, 0, 0, 2, 0, 0.8f, 1, 3, 2});
    add({5, 6, 0.7f, 3, 1, 0, 2, 0, 0.8f, 1, 4, 2});
    add({5, 7, 0.7f, 3, 1, 0, 3, 0, 0.7f, 2, 5, 2, true});
    add({6, 7, 0.7f, 3, 1, 1, 2, 0, 0.7f, 2, 5, 2});
    add({6, 7, 0.75f, 4, 1, 1, 3, 0, 0.7f, 2, 5, 2});
    add({6, 8, 0.75f, 4, 2, 1, 2, 0, 0.6f, 3, 6, 2});
    add({6, 8, 0.75f, 4, 2, 1, 3, 0, 0.6f, 3, 7, 1, true});
    add({6, 8, 0.8f, 4, 2, 2, 3, 0, 0.6f, 3, 8, 2, false, true});
    // 35-44: golden planks.
    add({4, 5, 0.55f, 2, 0, 0, 0, 1, 1.0f, 0, 2, 3});
    add({5, 6, 0.6f, 3, 0, 0, 0, 1, 0.8f, 1, 3, 2});
    add({5, 6, 0.65f, 3, 1, 0, 0, 1, 0.8f, 1, 4, 2});
    add({5, 7, 0.7f, 3, 1, 1, 0, 1, 0.7f, 2, 4, 2});
    add({6, 7, 0.7f, 3, 1, 1, 2, 1, 0.7f, 2, 5, 2, true});
    add({6, 7, 0.75f, 4, 2, 1, 0, 2, 0.7f, 2, 5, 2});
    add({6, 8, 0.75f, 4, 2, 1, 2, 1, 0.6f, 3, 6, 2});
    add({6, 8, 0.75f, 4, 2, 2, 3, 1, 0.6f, 3, 7, 2});
    add({6, 8, 0.8f, 4, 2, 2, 2, 2, 0.5f, 3, 8, 1, true});
    add({7, 8, 0.8f, 4, 3, 2, 3, 1, 0.5f, 4, 9, 2, false, true});
    // 45-64: everything together, larger boards.
    for (int i = 0; i < 20; ++i) {
        const bool hard = i % 5 == 4;
        const bool extra = i % 10 == 9;
        const int w = i < 10 ? 6 : 7;
        const int h = i < 6 ? 8 : (i < 14 ? 9 : 10);
        add({w, h, 0.7f + 0.02f * static_cast<float>(i % 5), i % 4 == 0 ? 3 : 4, 1 + i % 3, i % 3 == 1 ? 2 : 1,
             i % 4 == 2 ? 0 : 1 + i % 3, i % 4 == 3 ? 2 : i % 2, 0.5f + 0.05f * static_cast<float>(i % 4),
             hard ? 4 : 2, 99, extra ? 1 : (hard ? 1 : 2), hard && !extra, extra});
    }
    return s;
}

const char* const kColorNames[] = {"Red", "Blue", "Green", "Yellow", "Orange", "Purple", "Pink", "Teal"};

// Rotating palettes so that neighbouring levels look different.
std::vector<std::string> Palette(int level, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(kColorNames[(level * 3 + i * 2 + i / 4) % 8]);
    return names;
}

std::map<std::string, int>& Rejections() {
    static std::map<std::string, int> counts;
    return counts;
}

struct Built {
    std::shared_ptr<LevelVariantData> variant;
    int planks = 0;
    int optimal = 0;
    int64_t expanded = 0;
    int extra = 0;
    std::string seed;
};

class LevelAuthoringTool : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SerializableScriptableMapper::ResetForTests();
        LevelRegistry::ResetForTests();
        SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
        LevelRegistry::EnsureLoaded();
    }
    void TearDown() override {
        SerializableScriptableMapper::ResetForTests();
        LevelRegistry::ResetForTests();
        EngineTest::TearDown();
    }

    std::optional<Built> Try(const Spec& spec, int levelNumber, const std::string& seed) {
        GameGeneratorParams params;
        params.seed = seed;
        for (const std::string& name : Palette(levelNumber, spec.colors))
            params.colorSchemes.push_back(LevelRegistry::FindColorScheme(name));
        // Plank counts for the share of cells wanted: a third of the cells in
        // three-cell planks, two fifths in two-cell ones, the rest single.
        const int cells = std::max(2, static_cast<int>(static_cast<float>(spec.w * spec.h) * spec.fill + 0.5f));
        params.blocksOfSize3 = cells * 33 / 100 / 3;
        params.blocksOfSize2 = cells * 40 / 100 / 2;
        params.blocksOfSize1 = std::max(1, cells - 3 * params.blocksOfSize3 - 2 * params.blocksOfSize2);
        params.gateColorDistribution = spec.gate;

        auto variant = std::make_shared<LevelVariantData>();
        variant->SetGeometryLevel(LevelModel(spec.w, spec.h));
        variant->GeneratorParams() = params;
        variant->GenerateLevel();
        LevelModel& level = variant->GeneratedLevel();

        std::mt19937 random(static_cast<uint32_t>(GameGenerator::SeedHash(seed + "/extras")));
        auto bricks = level.Bricks();
        if (static_cast<int>(bricks.size()) < spec.frozen + spec.keys + (spec.keys > 0 ? 1 : 0) + spec.golden + 2)
        {
            ++Rejections()["few planks"];
            return std::nullopt;
        }
        std::vector<int> order(bricks.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), random);
        size_t next = 0;
        for (int i = 0; i < spec.frozen; ++i) bricks[static_cast<size_t>(order[next++])]->SetFlag(BrickObject::Frozen, true);
        for (int i = 0; i < spec.keys; ++i) bricks[static_cast<size_t>(order[next++])]->SetFlag(BrickObject::Key, true);
        if (spec.keys > 0) bricks[static_cast<size_t>(order[next++])]->SetFlag(BrickObject::Locked, true);
        for (int i = 0; i < spec.golden; ++i) {
            auto& b = bricks[static_cast<size_t>(order[next++])];
            b->SetFlag(BrickObject::Golden, true);
            b->SetColorScheme(nullptr);
        }

        // Robots: a stretch of two to four shredders on one side, each side once.
        std::vector<int> sides = {0, 1, 2, 3};
        std::shuffle(sides.begin(), sides.end(), random);
        for (int r = 0; r < spec.robots; ++r) {
            const int side = sides[static_cast<size_t>(r)];
            const int length = side < 2 ? spec.w : spec.h;
            if (length < 2) return std::nullopt;
            const int span = std::min(length, 2 + static_cast<int>(random() % 3));
            const int first = static_cast<int>(random() % static_cast<uint32_t>(length - span + 1));
            for (int k : {first, first + span - 1}) {
                engine::Vector2Int cell = side == 0   ? engine::Vector2Int{k, -1}
                                          : side == 1 ? engine::Vector2Int{k, spec.h}
                                          : side == 2 ? engine::Vector2Int{-1, k}
                                                      : engine::Vector2Int{spec.w, k};
                level.GetBrickEaterAt(cell.x, cell.y)->IsBlockerWayPoint = true;
            }
        }
        level.UpdateBlockerBots();
        variant->GeometryLevel().UpdateBlockerBots();
        if (level.BlockerBotsCount() != spec.robots) return std::nullopt;
        if (auto why = LevelValidator::ValidatePlayable(level)) {
            ++Rejections()["invalid: " + *why];
            return std::nullopt;
        }

        const BoardRules::BoardState board = BoardRules::BoardState::FromLevel(level, 0);
        BoardRules::SearchOptions options;
        // The search's effort bounds what a level may ask for; a low cap keeps
        // the shipped-level check quick. TT_LEVELS_SEARCH_CAP overrides it.
        options.maxExpanded = 6000;
        if (const char* cap = std::getenv("TT_LEVELS_SEARCH_CAP")) options.maxExpanded = std::atoll(cap);
        const BoardRules::SearchResult result = BoardRules::SolveOptimal(board, options);
        if (!result.solved) {
            ++Rejections()[result.exhausted ? "search too long" : "unsolvable"];
            return std::nullopt;
        }
        const int planks = static_cast<int>(board.planks.size());
        const int extra = result.optimal - planks - spec.frozen;
        if (extra > spec.maxExtra) {
            ++Rejections()["extra " + std::to_string(extra)];
            return std::nullopt;
        }
        Built built;
        built.extra = extra;
        built.variant = variant;
        built.planks = planks;
        built.optimal = result.optimal;
        built.expanded = result.expanded;
        built.seed = seed;
        return built;
    }
};

}  // namespace

namespace {

void AddToOrder(std::ostringstream& models, std::ostringstream& orderIds, int number, const std::string& id,
                int budget, const Spec& spec) {
    models << "    {\n      \"$type\": \"LevelDataManager.Level\",\n      \"$id\": \"level." << number
           << "\",\n      \"ClientID\": \"level_" << number << "\",\n      \"StartingMoves\": " << budget
           << ",\n      \"StartingMovesPerVariant\": [\n        " << budget
           << "\n      ],\n      \"LevelModels\": [\n        \"" << id << "\"\n      ],\n      \"IsHard\": "
           << (spec.hard ? "true" : "false") << ",\n      \"IsExtraHard\": " << (spec.extraHard ? "true" : "false")
           << "\n    },\n";
    orderIds << (number > 1 ? ",\n" : "") << "        \"level." << number << "\"";
}

}  // namespace

TEST_F(LevelAuthoringTool, DISABLED_WriteShippedLevels) {
    const char* out = std::getenv("TT_LEVELS_OUT");
    ASSERT_NE(out, nullptr) << "set TT_LEVELS_OUT to the content folder";
    const std::filesystem::path root(out);
    std::filesystem::create_directories(root / "Levels");
    std::filesystem::create_directories(root / "LiveOps");
    const std::vector<Spec> specs = Progression();

    // TT_LEVELS_ONLY=a-b builds only those entries (several runs side by
    // side); the others are read back from the files already written.
    int from = 1;
    int to = static_cast<int>(specs.size());
    if (const char* only = std::getenv("TT_LEVELS_ONLY")) std::sscanf(only, "%d-%d", &from, &to);

    std::ostringstream models;
    std::ostringstream orderIds;
    for (size_t i = 0; i < specs.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const Spec& spec = specs[i];
        char id[32];
        std::snprintf(id, sizeof(id), "Level_%03d", number);
        if (number < from || number > to) {
            std::ifstream file(root / "Levels" / (std::string(id) + ".json"));
            std::stringstream text;
            text << file.rdbuf();
            LevelVariantData existing;
            const bool read = file.good() || !text.str().empty();
            if (!read || !existing.FromJson(ZUDiru::Utils::JsonSerializer::JsonDecode(text.str()))) {
                if (from == 1 && to == static_cast<int>(specs.size())) FAIL() << id << " unreadable";
                continue;  // a partial run: the order is written by the last one
            }
            AddToOrder(models, orderIds, number, id, existing.PlayerMoves(), spec);
            continue;
        }
        // The first seed in range; failing that, the one that asks most.
        std::optional<Built> built;
        for (int attempt = 0; attempt < 150; ++attempt) {
            std::optional<Built> next = Try(spec, number, "TT" + std::to_string(number) + "-" + std::to_string(attempt));
            if (!next) continue;
            if (!built || next->extra > built->extra) built = next;
            if (built->extra >= spec.minExtra) break;
            ++Rejections()["extra " + std::to_string(next->extra)];
        }
        if (!built)
            for (auto& [why, n] : Rejections()) std::printf("  %d x %s\n", n, why.c_str());
        ASSERT_TRUE(built) << "no level found for entry " << number;
        Rejections().clear();
        const int budget = built->optimal + spec.margin;
        built->variant->SetClientId(id);
        built->variant->SetPlayerMoves(budget);
        ASSERT_TRUE(built->variant->SaveToFolder((root / "Levels").string()));
        std::printf("%s %dx%d planks %d optimal %d (room %d, wanted %d) budget %d expanded %lld seed %s\n", id,
                    spec.w, spec.h, built->planks, built->optimal, built->extra, spec.minExtra, budget,
                    static_cast<long long>(built->expanded), built->seed.c_str());
        std::fflush(stdout);
        AddToOrder(models, orderIds, number, id, budget, spec);
    }
    std::ofstream order(root / "LiveOps" / "LevelDataManager.json", std::ios::trunc);
    order << "{\n  \"models\": [\n" << models.str()
          << "    {\n      \"$type\": \"LevelDataManager.LevelOrder\",\n      \"$id\": \"level.order\",\n"
             "      \"Levels\": [\n"
          << orderIds.str() << "\n      ],\n      \"LoopLastXLevels\": 20\n    }\n  ]\n}\n";
}

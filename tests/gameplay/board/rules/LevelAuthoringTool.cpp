// The level authoring tool: builds the shipped levels and the level order.
// It is a disabled test so that it never runs with the suite; run it by hand:
//
//   TT_LEVELS_OUT=$PWD/content build/tests/gameplay/gameplay_tests
//       --gtest_also_run_disabled_tests --gtest_filter='LevelAuthoringTool.*'
//   (one command line)
//
// Levels 1 to 8 are kept as they are (saved progress and the scripted play
// refer to them). For each later entry of the progression below it makes a
// geometry (grid size), runs the level generator over it with a seed, makes
// some lines one-sided (one shredder refuses a colour both took), adds the
// entry's special planks (frozen, keys and a lock, golden; ice first on
// planks in another plank's way out) and robots (over a shredder that some
// plank can leave by alone), and measures the
// candidate (LevelMeasures.h): the exact search's optimum, the moves beyond
// one per shred and per ice (room), and the random shredder's wins for a
// budget of the optimum plus one to three. Of the seeds whose level passes
// every rule, asks for the entry's room, and whose robots matter, it keeps
// the one whose win rate comes closest to the entry's target. The hard and
// extra-hard flags then go to the levels that measure hardest in each band
// of eight. Levels go to Levels/Level_NNN.json, the order to
// LiveOps/LevelDataManager.json.
//
// TT_LEVELS_ONLY=a-b rebuilds only those levels (several runs side by side);
// the others are read back from the files. TT_LEVELS_SEARCH_CAP overrides the
// search effort a level may ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

#include "core/json/JsonSerializer.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "gameplay/board/rules/BoardSearch.h"
#include "gameplay/level/GameGenerator.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelValidator.h"
#include "gameplay/level/LevelVariantData.h"
#include "LevelMeasures.h"
#include "../../../engine/runtime/EngineFixture.h"

namespace {

constexpr int kKeptLevels = 8;

struct Spec {
    int w = 4, h = 5;
    float fill = 0.5f;  // share of the cells the planks cover, about
    int colors = 2;
    int frozen = 0;
    int robots = 0;
    int keys = 0;  // with a locked plank when above 0
    int golden = 0;
    float gate = 1.0f;
    float oneSided = 0.0f;  // share of the colours both ends of a line take that one end then refuses
    int64_t cap = 12000;            // the search effort the level may ask for
    int minRoom = 0, maxRoom = 99;  // optimal - (planks + frozen): the moves that only make room
    float target = 0.8f;            // the random shredder's win rate wanted
};

// The random shredder's win rate wanted at a level: lower band by band,
// easier at the first level of a mechanic, and a harder level every fourth.
float Target(int number, float bandStart, float bandEnd, int from, int to) {
    const float t = to > from ? static_cast<float>(number - from) / static_cast<float>(to - from) : 0.0f;
    float target = bandStart + (bandEnd - bandStart) * t;
    if ((number - from) % 4 == 3) target -= 0.25f;
    return std::max(0.05f, target);
}

// The progression from level 9: ice, robots, keys and locks, golden planks,
// then everything together on larger boards.
std::map<int, Spec> Progression() {
    std::map<int, Spec> s;
    auto band = [&s](int from, int to, float start, float end, auto make) {
        for (int n = from; n <= to; ++n) {
            Spec spec = make(n - from);
            spec.target = Target(n, start, end, from, to);
            s[n] = spec;
        }
    };
    // 9-16: ice.
    band(9, 16, 0.85f, 0.55f, [](int i) {
        Spec sp;
        sp.w = i < 2 ? 4 + i : (i < 5 ? 5 : 6);
        sp.h = i < 1 ? 5 : (i < 4 ? 6 : 7);
        sp.fill = 0.5f + 0.02f * static_cast<float>(i);
        sp.colors = i < 2 ? 2 : 3;
        sp.frozen = 1 + i / 3;
        sp.gate = 0.6f;
        sp.oneSided = i < 1 ? 0.0f : 0.2f;
        sp.minRoom = i < 1 ? 0 : 1;
        return sp;
    });
    // 17-24: robots (with some ice).
    band(17, 24, 0.8f, 0.5f, [](int i) {
        Spec sp;
        sp.w = i < 2 ? 4 + i : (i < 5 ? 5 : 6);
        sp.h = i < 1 ? 5 : (i < 4 ? 6 : 7);
        sp.fill = 0.55f + 0.02f * static_cast<float>(i);
        sp.colors = i < 2 ? 2 : 3;
        sp.frozen = i < 2 ? 0 : 1 + i % 2;
        sp.robots = i < 4 ? 1 : 1 + i % 2;
        sp.gate = 0.6f;
        sp.oneSided = 0.4f;
        sp.minRoom = i < 1 ? 0 : 1;
        return sp;
    });
    // 25-34: keys and locks (with ice and robots).
    band(25, 34, 0.7f, 0.4f, [](int i) {
        Spec sp;
        sp.w = i < 2 ? 4 + i : (i < 6 ? 5 : 6);
        sp.h = i < 1 ? 5 : (i < 5 ? 6 : 7);
        sp.fill = 0.58f + 0.02f * static_cast<float>(i % 5);
        sp.colors = i < 2 ? 2 : 3;
        sp.frozen = i < 2 ? 0 : i % 3;
        sp.robots = i < 3 ? 0 : i % 2;
        sp.keys = i < 1 ? 1 : 2 + i % 2;
        sp.gate = 0.6f;
        sp.oneSided = 0.5f;
        sp.minRoom = i < 1 ? 0 : 1;
        return sp;
    });
    // 35-44: golden planks (with all of the above).
    band(35, 44, 0.6f, 0.3f, [](int i) {
        Spec sp;
        sp.w = i < 6 ? 5 : 6;
        sp.h = i < 1 ? 5 : (i < 5 ? 6 : 7);
        sp.fill = 0.58f + 0.02f * static_cast<float>(i % 5);
        sp.colors = i < 2 ? 3 : 4;
        sp.frozen = i < 2 ? 1 : 1 + i % 2;
        sp.robots = i < 3 ? 0 : (i + 1) % 2;
        sp.keys = i < 4 ? 0 : 2 + i % 2;
        sp.golden = 1 + (i > 6 ? 1 : 0);
        sp.gate = 0.5f;
        sp.oneSided = 0.6f;
        sp.minRoom = 1;
        return sp;
    });
    // 45-64: everything together, larger boards.
    band(45, 64, 0.55f, 0.2f, [](int i) {
        Spec sp;
        sp.w = i < 10 ? 6 : 7;
        sp.h = i < 6 ? 7 : (i < 14 ? 8 : 9);
        sp.fill = (i < 10 ? 0.55f : 0.47f) + 0.02f * static_cast<float>(i % 4);
        sp.colors = i % 4 == 0 ? 3 : 4;
        sp.frozen = 1 + i % 3;
        sp.robots = i % 3 == 1 ? 2 : 1;
        sp.keys = i % 4 == 2 ? 0 : 1 + i % 3;
        sp.golden = i % 4 == 3 ? 2 : i % 2;
        sp.gate = 0.4f + 0.05f * static_cast<float>(i % 4);
        sp.oneSided = i < 10 ? 0.5f : 0.6f;
        sp.minRoom = 1 + i / 10;
        sp.cap = i < 10 ? 12000 : 20000;
        return sp;
    });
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

// A level with what it measures.
struct Built {
    std::shared_ptr<LevelVariantData> variant;
    BoardRules::BoardState board;  // budget 0; the budget is chosen later
    int planks = 0;
    int optimal = 0;
    int64_t expanded = 0;
    int room = 0;
    int budget = 0;
    int wins = 0;
    std::string seed;
};

// The rim side of a model rim cell: 0 below (y = -1), 1 above (y = height),
// 2 left (x = -1), 3 right (x = width).
engine::Vector2Int SideCell(int side, int k, int w, int h) {
    return side == 0   ? engine::Vector2Int{k, -1}
           : side == 1 ? engine::Vector2Int{k, h}
           : side == 2 ? engine::Vector2Int{-1, k}
                       : engine::Vector2Int{w, k};
}

// Rim cells (model coordinates) that some plank can only leave by: the one
// shredder of its line that takes it. A robot over one of them matters.
std::vector<std::pair<int, int>> SoleExits(const LevelModel& level) {
    std::vector<std::pair<int, int>> exits;  // (side, k)
    const int w = level.Width();
    const int h = level.Height();
    for (const auto& b : level.Bricks()) {
        if (b->IsGolden()) continue;
        const bool vertical = b->Direction() == BrickObject::DirectionType::Vertical;
        const int line = vertical ? b->GridPos().x : b->GridPos().y;
        const int lowSide = vertical ? 0 : 2;
        std::vector<std::pair<int, int>> takes;
        for (int side : {lowSide, lowSide + 1}) {
            const engine::Vector2Int cell = SideCell(side, line, w, h);
            const auto eater = level.GetBrickEaterAt(cell.x, cell.y);
            if (!eater) continue;
            for (const auto& scheme : eater->ColorSchemes)
                if (scheme == b->ColorScheme()) takes.emplace_back(side, line);
        }
        if (takes.size() == 1) exits.push_back(takes.front());
    }
    return exits;
}

// Planks that stand between another plank and the one shredder of its line
// that takes it: ice on one of them has to be broken by the plank behind it,
// which therefore cannot be shredded first.
std::vector<bool> ExitBlockers(const BoardRules::BoardState& board) {
    std::vector<bool> blocks(board.planks.size(), false);
    for (const BoardRules::PlankState& p : board.planks) {
        if (p.Golden()) continue;
        const bool vertical = p.axis == SwipeState::Vertical;
        const engine::Vector2Int low = vertical ? engine::Vector2Int{p.anchor.x, -1} : engine::Vector2Int{-1, p.anchor.y};
        const engine::Vector2Int high =
            vertical ? engine::Vector2Int{p.anchor.x, board.rows} : engine::Vector2Int{board.columns, p.anchor.y};
        const bool takesLow = board.Accepts(low, p);
        const bool takesHigh = board.Accepts(high, p);
        if (takesLow == takesHigh) continue;
        const int step = takesHigh ? 1 : -1;
        const engine::Vector2Int delta = vertical ? engine::Vector2Int{0, step} : engine::Vector2Int{step, 0};
        for (engine::Vector2Int cell = p.Leading(step) + delta; board.Inside(cell); cell = cell + delta) {
            const int in = board.PlankAt(cell);
            if (in >= 0) blocks[static_cast<size_t>(in)] = true;
        }
    }
    return blocks;
}

// Makes some lines one-sided: of the colours both shredders of a line take,
// each one, with the given chance, is refused by one of the two (chosen at
// random). A plank that can leave by one end only has to wait for its way.
void TightenGates(LevelModel& level, float share, std::mt19937& random) {
    const auto& rim = level.BrickEaters();
    for (size_t e = 0; e + 1 < rim.size(); e += 2) {
        auto& even = rim[e]->ColorSchemes;
        auto& odd = rim[e + 1]->ColorSchemes;
        std::vector<std::shared_ptr<ColorScheme>> shared;
        for (const auto& c : even)
            if (std::find(odd.begin(), odd.end(), c) != odd.end()) shared.push_back(c);
        for (const auto& c : shared) {
            if (static_cast<float>(random() % 1000) >= share * 1000.0f) continue;
            auto& from = random() % 2 == 0 ? even : odd;
            from.erase(std::find(from.begin(), from.end(), c));
        }
    }
}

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

    // The search's effort bounds what a level may ask for; a low cap keeps
    // the shipped-level check quick.
    static int64_t SearchCap(const Spec& spec) {
        if (const char* cap = std::getenv("TT_LEVELS_SEARCH_CAP")) return std::atoll(cap);
        return spec.cap;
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
        TightenGates(level, spec.oneSided, random);
        auto bricks = level.Bricks();
        if (static_cast<int>(bricks.size()) < spec.frozen + spec.keys + (spec.keys > 0 ? 1 : 0) + spec.golden + 2) {
            ++Rejections()["few planks"];
            return std::nullopt;
        }
        std::vector<int> order(bricks.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), random);
        // Ice goes first on planks that stand in another plank's way out.
        const std::vector<bool> blockers = ExitBlockers(BoardRules::BoardState::FromLevel(level, 0));
        std::stable_partition(order.begin(), order.end(),
                              [&blockers](int i) { return blockers[static_cast<size_t>(i)]; });
        size_t next = 0;
        for (int i = 0; i < spec.frozen; ++i) bricks[static_cast<size_t>(order[next++])]->SetFlag(BrickObject::Frozen, true);
        for (int i = 0; i < spec.keys; ++i) bricks[static_cast<size_t>(order[next++])]->SetFlag(BrickObject::Key, true);
        if (spec.keys > 0) bricks[static_cast<size_t>(order[next++])]->SetFlag(BrickObject::Locked, true);
        for (int i = 0; i < spec.golden; ++i) {
            auto& b = bricks[static_cast<size_t>(order[next++])];
            b->SetFlag(BrickObject::Golden, true);
            b->SetColorScheme(nullptr);
        }

        // Robots: a stretch of two to four shredders on one side, each side
        // once, over a shredder that some plank can only leave by.
        std::vector<std::pair<int, int>> exits = SoleExits(level);
        std::shuffle(exits.begin(), exits.end(), random);
        std::vector<bool> sideUsed(4, false);
        int placed = 0;
        for (const auto& [side, k] : exits) {
            if (placed == spec.robots) break;
            if (sideUsed[static_cast<size_t>(side)]) continue;
            const int length = side < 2 ? spec.w : spec.h;
            if (length < 2) continue;
            const int span = std::min(length, 2 + static_cast<int>(random() % 3));
            const int lowest = std::max(0, k - span + 1);
            const int highest = std::min(k, length - span);
            const int first = lowest + static_cast<int>(random() % static_cast<uint32_t>(highest - lowest + 1));
            for (int c : {first, first + span - 1}) {
                const engine::Vector2Int cell = SideCell(side, c, spec.w, spec.h);
                level.GetBrickEaterAt(cell.x, cell.y)->IsBlockerWayPoint = true;
            }
            sideUsed[static_cast<size_t>(side)] = true;
            ++placed;
        }
        level.UpdateBlockerBots();
        variant->GeometryLevel().UpdateBlockerBots();
        if (level.BlockerBotsCount() != spec.robots) {
            ++Rejections()["no robot place"];
            return std::nullopt;
        }
        if (auto why = LevelValidator::ValidatePlayable(level)) {
            ++Rejections()["invalid: " + *why];
            return std::nullopt;
        }

        Built built;
        built.board = BoardRules::BoardState::FromLevel(level, 0);
        BoardRules::SearchOptions options;
        options.maxExpanded = SearchCap(spec);
        const BoardRules::SearchResult result = BoardRules::SolveOptimal(built.board, options);
        if (!result.solved) {
            ++Rejections()[result.exhausted ? "search too long" : "unsolvable"];
            return std::nullopt;
        }
        built.planks = static_cast<int>(built.board.planks.size());
        built.room = result.optimal - LevelMeasures::ShredAndIceBound(built.board);
        if (built.room < spec.minRoom || built.room > spec.maxRoom) {
            ++Rejections()["room " + std::to_string(built.room)];
            return std::nullopt;
        }
        built.variant = variant;
        built.optimal = result.optimal;
        built.expanded = result.expanded;
        built.seed = seed;
        return built;
    }

    // The budget (optimum plus one to three) whose random-shredder win rate
    // comes closest to the target, with robots that matter on that budget;
    // the distance, or nullopt when no budget works.
    static std::optional<double> ChooseBudget(Built& built, const Spec& spec) {
        const std::vector<int32_t> spent = LevelMeasures::RandomShredderSpend(
            built.board, LevelMeasures::kPlayouts, LevelMeasures::kPlayoutSeed, built.optimal + 3);
        std::optional<double> best;
        for (int margin = 1; margin <= 3; ++margin) {
            const int budget = built.optimal + margin;
            const int wins = static_cast<int>(std::count_if(spent.begin(), spent.end(), [budget](int32_t s) { return s <= budget; }));
            const double distance = std::fabs(static_cast<double>(wins) / LevelMeasures::kPlayouts - spec.target);
            if (best && distance >= *best) continue;
            if (spec.robots > 0) {
                BoardRules::BoardState board = built.board;
                board.moves = budget;
                if (LevelMeasures::RobotsEffect(board, budget, 4 * SearchCap(spec)) == LevelMeasures::RobotEffect::None)
                    continue;
            }
            best = distance;
            built.budget = budget;
            built.wins = wins;
        }
        return best;
    }
};

// The budget and the flags of one level of the order.
struct OrderEntry {
    int budget = 0;
    int wins = 0;
    int room = 0;
    bool hard = false, extraHard = false;
};

void AddToOrder(std::ostringstream& models, std::ostringstream& orderIds, int number, const std::string& id,
                const OrderEntry& entry) {
    models << "    {\n      \"$type\": \"LevelDataManager.Level\",\n      \"$id\": \"level." << number
           << "\",\n      \"ClientID\": \"level_" << number << "\",\n      \"StartingMoves\": " << entry.budget
           << ",\n      \"StartingMovesPerVariant\": [\n        " << entry.budget
           << "\n      ],\n      \"LevelModels\": [\n        \"" << id << "\"\n      ],\n      \"IsHard\": "
           << (entry.hard ? "true" : "false") << ",\n      \"IsExtraHard\": " << (entry.extraHard ? "true" : "false")
           << "\n    },\n";
    orderIds << (number > 1 ? ",\n" : "") << "        \"level." << number << "\"";
}

// Hard marks the level that measures hardest in each band of eight from
// level 9 (fewest random-shredder wins, then most room); from level 25 that
// one is extra hard and the next hardest is hard.
void MarkHardest(std::vector<OrderEntry>& entries) {
    for (size_t from = kKeptLevels; from < entries.size(); from += 8) {
        std::vector<size_t> band;
        for (size_t i = from; i < std::min(entries.size(), from + 8); ++i) band.push_back(i);
        std::stable_sort(band.begin(), band.end(), [&entries](size_t a, size_t b) {
            if (entries[a].wins != entries[b].wins) return entries[a].wins < entries[b].wins;
            return entries[a].room > entries[b].room;
        });
        const bool late = from + 1 >= 25;
        if (late) {
            entries[band[0]].extraHard = true;
            if (band.size() > 1) entries[band[1]].hard = true;
        } else {
            entries[band[0]].hard = true;
        }
    }
}

}  // namespace

TEST_F(LevelAuthoringTool, DISABLED_WriteShippedLevels) {
    const char* out = std::getenv("TT_LEVELS_OUT");
    ASSERT_NE(out, nullptr) << "set TT_LEVELS_OUT to the content folder";
    const std::filesystem::path root(out);
    std::filesystem::create_directories(root / "Levels");
    std::filesystem::create_directories(root / "LiveOps");
    const std::map<int, Spec> specs = Progression();
    const int count = specs.rbegin()->first;

    int from = kKeptLevels + 1;
    int to = count;
    if (const char* only = std::getenv("TT_LEVELS_ONLY")) std::sscanf(only, "%d-%d", &from, &to);
    from = std::max(from, kKeptLevels + 1);
    const bool whole = from == kKeptLevels + 1 && to == count;

    std::vector<OrderEntry> entries(static_cast<size_t>(count));
    bool complete = true;
    for (int number = 1; number <= count; ++number) {
        OrderEntry& entry = entries[static_cast<size_t>(number - 1)];
        char id[32];
        std::snprintf(id, sizeof(id), "Level_%03d", number);
        if (number < from || number > to) {
            // Kept or built by another run: read back and measured again.
            std::ifstream file(root / "Levels" / (std::string(id) + ".json"));
            std::stringstream text;
            text << file.rdbuf();
            LevelVariantData existing;
            if (text.str().empty() || !existing.FromJson(ZUDiru::Utils::JsonSerializer::JsonDecode(text.str()))) {
                if (whole || number <= kKeptLevels) FAIL() << id << " unreadable";
                complete = false;  // a partial run: the order is written by the last one
                continue;
            }
            const BoardRules::BoardState board = BoardRules::BoardState::FromLevel(existing.GeneratedLevel(), existing.PlayerMoves());
            const BoardRules::SearchResult result = BoardRules::SolveOptimal(board);
            entry.budget = existing.PlayerMoves();
            entry.wins = LevelMeasures::RandomShredderWins(board, LevelMeasures::kPlayouts, LevelMeasures::kPlayoutSeed);
            entry.room = result.solved ? result.optimal - LevelMeasures::ShredAndIceBound(board) : 0;
            continue;
        }
        const Spec& spec = specs.at(number);
        std::optional<Built> best;
        double bestDistance = 2.0;
        for (int attempt = 0; attempt < 400 && bestDistance > 0.04; ++attempt) {
            std::optional<Built> next = Try(spec, number, "TT" + std::to_string(number) + "-" + std::to_string(attempt));
            if (!next) continue;
            const std::optional<double> distance = ChooseBudget(*next, spec);
            if (!distance) {
                ++Rejections()["robots do not matter"];
                continue;
            }
            if (*distance < bestDistance) {
                bestDistance = *distance;
                best = next;
            }
        }
        for (auto& [why, n] : Rejections()) std::printf("  %d x %s\n", n, why.c_str());
        ASSERT_TRUE(best) << "no level found for entry " << number;
        Rejections().clear();
        best->variant->SetClientId(id);
        best->variant->SetPlayerMoves(best->budget);
        ASSERT_TRUE(best->variant->SaveToFolder((root / "Levels").string()));
        std::printf("%s %dx%d planks %2d optimal %2d room %d budget %2d wins %3d (target %3d) expanded %6lld seed %s\n",
                    id, spec.w, spec.h, best->planks, best->optimal, best->room, best->budget, best->wins,
                    static_cast<int>(spec.target * LevelMeasures::kPlayouts + 0.5f), static_cast<long long>(best->expanded),
                    best->seed.c_str());
        std::fflush(stdout);
        entry.budget = best->budget;
        entry.wins = best->wins;
        entry.room = best->room;
    }
    if (!complete) return;
    MarkHardest(entries);
    std::ostringstream models;
    std::ostringstream orderIds;
    for (int number = 1; number <= count; ++number) {
        char id[32];
        std::snprintf(id, sizeof(id), "Level_%03d", number);
        AddToOrder(models, orderIds, number, id, entries[static_cast<size_t>(number - 1)]);
    }
    std::ofstream order(root / "LiveOps" / "LevelDataManager.json", std::ios::trunc);
    order << "{\n  \"models\": [\n" << models.str()
          << "    {\n      \"$type\": \"LevelDataManager.LevelOrder\",\n      \"$id\": \"level.order\",\n"
             "      \"Levels\": [\n"
          << orderIds.str() << "\n      ],\n      \"LoopLastXLevels\": 20\n    }\n  ]\n}\n";
}

/*
 * Generates levels from a seed, a palette and block counts, then checks properties that must hold
 * whatever the random draws give. Params and a geometry level go into GameGenerator::Generate,
 * which returns a new level and leaves the geometry as it was. Whole levels are compared as JSON
 * text, so a difference in any written field shows up. The random generator is global state, so
 * repeatable results depend on it being seeded before the draws. Colours are shared objects and
 * are compared by pointer, not by value.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/json/JsonSerializer.h"
#include "engine/math/Random.h"
#include "gameplay/level/GameGenerator.h"
#include "gameplay/level/LevelJson.h"
#include "gameplay/level/LevelValidator.h"
#include "gameplay/level/LevelVariantData.h"
#include "LevelTestSupport.h"

using leveltest::Plank;
using Colors = std::vector<std::shared_ptr<ColorScheme>>;

class GameGeneratorTest : public leveltest::LevelTest {
protected:
    // A count of -1 asks for as many blocks of that size as it takes to fill the remaining cells.
    // The default gates value of 1 leaves the gate colours unthinned.
    GameGeneratorParams Params(const std::string& seed, Colors palette, int s1, int s2, int s3, float gates = 1.0f) {
        GameGeneratorParams p;
        p.seed = seed;
        p.colorSchemes = std::move(palette);
        p.blocksOfSize1 = s1;
        p.blocksOfSize2 = s2;
        p.blocksOfSize3 = s3;
        p.gateColorDistribution = gates;
        return p;
    }
    static std::string Text(const LevelModel& level) {
        return *ZUDiru::Utils::JsonSerializer::JsonEncode(LevelJson::WriteLevel(level));
    }
    // Distinct colours of the planks that move along one line.
    static std::set<const ColorScheme*> LineColors(const LevelModel& level, bool column, int index) {
        std::set<const ColorScheme*> colors;
        const int length = column ? level.Height() : level.Width();
        for (int i = 0; i < length; ++i) {
            auto b = column ? level.GetBrickAt(index, i) : level.GetBrickAt(i, index);
            const auto along = column ? BrickObject::DirectionType::Vertical : BrickObject::DirectionType::Horizontal;
            // A three-cell plank is met three times, but the set keeps its colour once. Planks
            // lying across the line are left out, since they don't travel along it, and so are
            // colourless ones.
            if (b && b->Direction() == along && b->ColorScheme()) colors.insert(b->ColorScheme().get());
        }
        return colors;
    }
};

TEST_F(GameGeneratorTest, TheSameSeedGivesTheSameLevelFromTheGlobalGenerator) {
    LevelModel geometry(6, 8);
    geometry.SetBlockedCell(2, 3, true);
    const auto params = Params("K3J9QX", {red, blue, green, yellow}, 4, 6, 4, 0.5f);
    LevelModel a = GameGenerator::Generate(params, geometry);
    // One draw after the run samples where the generator stands. It also shifts the state before
    // the second run, so equal levels show that Generate starts from the seed and not from what
    // came before.
    const uint32_t after1 = engine::Random::NextUInt();
    LevelModel b = GameGenerator::Generate(params, geometry);
    const uint32_t after2 = engine::Random::NextUInt();
    EXPECT_EQ(Text(a), Text(b));
    // The draws come from the engine's generator: it stands at the same place after each run.
    EXPECT_EQ(after1, after2);
    EXPECT_NE(Text(a), Text(GameGenerator::Generate(Params("OTHER1", {red, blue, green, yellow}, 4, 6, 4, 0.5f), geometry)));
    EXPECT_EQ(geometry.BrickCount(), 0);
    EXPECT_EQ(a.GetBrickAt(2, 3), nullptr);  // blocked cells stay free of planks
    // 3 is the largest block size the parameters can ask for.
    for (const auto& brick : a.Bricks()) EXPECT_LE(brick->Length(), 3);
}

TEST_F(GameGeneratorTest, APaletteOfFiveUsesFourSoEveryLineHasAGate) {
    LevelModel geometry(7, 9);
    lines.clear();
    // Sizes 2 and 3 cover at most 10 * 2 + 8 * 3 = 44 of the 63 cells, and the count of -1 hands
    // the rest to single blocks. Purple is fifth in the palette and so is the colour left out.
    LevelModel level = GameGenerator::Generate(Params("FIVE", {red, blue, green, yellow, purple}, -1, 10, 8), geometry);
    EXPECT_TRUE(LoggedLine("only the first 4 are used"));
    for (const auto& brick : level.Bricks()) {
        ASSERT_TRUE(brick->ColorScheme());
        EXPECT_NE(brick->ColorScheme(), purple);
    }
    for (int c = 0; c < level.Width(); ++c) {
        EXPECT_LE(LineColors(level, true, c).size(), 4u);
        // Row -1 is the rim below the column. Columns without a coloured vertical plank are
        // skipped, because nothing requires a gate colour there.
        if (!LineColors(level, true, c).empty()) EXPECT_FALSE(level.GetBrickEaterAt(c, -1)->ColorSchemes.empty());
    }
    for (int r = 0; r < level.Height(); ++r) EXPECT_LE(LineColors(level, false, r).size(), 4u);
    // The result holds a message when the level is not playable. The streamed text is evaluated on
    // failure alone, so an empty result is not dereferenced.
    EXPECT_FALSE(LevelValidator::ValidatePlayable(level)) << *LevelValidator::ValidatePlayable(level);
}

TEST_F(GameGeneratorTest, ANegativeCountFillsEveryFreeCell) {
    LevelModel geometry(5, 5);
    geometry.SetBlockedCell(0, 0, true);
    LevelModel level = GameGenerator::Generate(Params("FILL", {red, blue}, -1, 2, 2), geometry);
    // Comparing two booleans checks both directions: the blocked corner must be empty and the
    // other 24 cells must be covered.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) EXPECT_EQ(level.GetBrickAt(x, y) == nullptr, x == 0 && y == 0) << x << "," << y;
}

TEST_F(GameGeneratorTest, PrePlacedPlanksStayAndSeedTheirRowsColours) {
    LevelModel geometry(6, 1);
    auto fixed = Plank(geometry, 0, 0, 2, 1, purple);
    // The fixed plank takes 2 of the 6 cells and the requested blocks come to 2 * 1 + 1 * 2 = 4,
    // exactly the rest of the row. Purple is missing from this palette, so it can only come from
    // the fixed plank.
    LevelModel level = GameGenerator::Generate(Params("ROW", {red, blue, green}, 2, 1, 0), geometry);
    ASSERT_GE(level.BrickCount(), 2);
    EXPECT_EQ(level.Bricks()[0]->GridPos(), fixed->GridPos());
    EXPECT_EQ(level.Bricks()[0]->ColorScheme(), purple);
    // The row's colour list starts with purple and takes at most three palette colours more.
    std::set<const ColorScheme*> used;
    for (const auto& b : level.Bricks()) used.insert(b->ColorScheme().get());
    EXPECT_LE(used.size(), 4u);
    EXPECT_EQ(level.GetBrickEaterAt(-1, 0)->ColorSchemes.front(), purple);
}

TEST_F(GameGeneratorTest, GoldenPlanksLoseTheirColourAfterTheGatesAreSet) {
    LevelModel geometry(3, 1);
    // The golden plank fills the row and no blocks are requested, so red at the gate must come
    // from a colour the plank held during generation. With a single palette entry there is no
    // other choice.
    Plank(geometry, 0, 0, 3, 1, nullptr, BrickObject::Golden);
    LevelModel level = GameGenerator::Generate(Params("GOLD", {red}, 0, 0, 0), geometry);
    ASSERT_EQ(level.BrickCount(), 1);
    EXPECT_EQ(level.Bricks()[0]->ColorScheme(), nullptr);
    EXPECT_EQ(level.GetBrickEaterAt(-1, 0)->ColorSchemes, (Colors{red}));
}

// Thinning walks the rim pairs: equal lists lose one of their four entries, a
// shared middle colour leaves one end, four distinct colours stay.
TEST_F(GameGeneratorTest, ThinningRemovesSharedColoursOnly) {
    LevelModel level(3, 1);
    // A 3 by 1 level has 2 * (3 + 1) = 8 rim entries, giving the pairs 0-1, 2-3, 4-5 and 6-7.
    auto& rim = level.BrickEaters();
    rim[0]->ColorSchemes = {red, blue};
    rim[1]->ColorSchemes = {red, blue};
    rim[2]->ColorSchemes = {red, blue};
    rim[3]->ColorSchemes = {blue, green};
    rim[4]->ColorSchemes = {red, blue};
    rim[5]->ColorSchemes = {green, yellow};
    rim[6]->ColorSchemes = {red};
    rim[7]->ColorSchemes = {red};
    // Seeding makes the run repeatable, yet the checks below accept either end losing a colour, so
    // they don't depend on what 7 happens to draw.
    engine::Random::InitState(7);
    GameGenerator::ThinSharedGateColors(level, 0.0f);
    EXPECT_EQ(rim[0]->ColorSchemes.size() + rim[1]->ColorSchemes.size(), 3u);
    // Blue is the shared colour here. If the even end lost it, the lists are {red} and {blue,
    // green}; otherwise the odd end must be down to {green}.
    const bool fromEven = rim[2]->ColorSchemes == Colors{red};
    EXPECT_TRUE(fromEven ? rim[3]->ColorSchemes == (Colors{blue, green}) : rim[3]->ColorSchemes == (Colors{green}));
    EXPECT_EQ(rim[4]->ColorSchemes, (Colors{red, blue}));
    EXPECT_EQ(rim[5]->ColorSchemes, (Colors{green, yellow}));
    EXPECT_EQ(rim[6]->ColorSchemes, (Colors{red}));  // an odd end of one colour draws nothing
    // A distribution of 1 keeps everything: Generate skips the thinning entirely.
    LevelModel geometry(4, 4);
    LevelModel kept = GameGenerator::Generate(Params("KEEP", {red, blue}, 4, 3, 1, 1.0f), geometry);
    // The gates of a copy are cleared and derived again from its planks. Equal text then means
    // that Generate left the full derived lists in place.
    LevelModel rederived = kept.Copy();
    for (const auto& e : rederived.BrickEaters()) e->ColorSchemes.clear();
    for (const auto& b : rederived.Bricks())
        if (b->IsGolden()) b->SetColorScheme(nullptr);
    rederived.UpdateBrickEaters();
    EXPECT_EQ(Text(kept), Text(rederived));
}

TEST_F(GameGeneratorTest, AVariantGeneratesAndSeedsItself) {
    LevelVariantData variant;
    variant.SetClientId("Level_Gen");
    variant.SetGeometryLevel(LevelModel(4, 6));
    variant.GeneratorParams() = Params("", {red, blue, green}, 2, 3, 2);
    // Picks a seed and generates with it in one call: the level is checked below without a
    // GenerateLevel call in between.
    variant.GenerateLevelRandomSeed();
    const std::string seed = variant.GeneratorParams().seed;
    ASSERT_EQ(seed.size(), 10u);
    for (char c : seed) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << seed;
    EXPECT_GT(variant.GeneratedLevel().BrickCount(), 0);
    EXPECT_FALSE(variant.Validate()) << *variant.Validate();
    const std::string first = Text(variant.GeneratedLevel());
    // With geometry and parameters unchanged, the stored seed must be enough to rebuild the same
    // level.
    variant.GenerateLevel();
    EXPECT_EQ(Text(variant.GeneratedLevel()), first);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/rules/BoardState.h"
#include "gameplay/level/LevelRegistry.h"
#include "tests/gameplay/board/BoardTestSupport.h"

namespace {

using boardtest::BoardTest;

// A colour as drawn, compared exactly (materials carry the scheme's colour).
using Rgb = std::tuple<float, float, float>;
Rgb RgbOf(engine::Color c) { return {c.r, c.g, c.b}; }

std::string Describe(const std::set<Rgb>& colours) {
    std::string text = "{";
    for (const Rgb& c : colours) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " (%.2f %.2f %.2f)", std::get<0>(c), std::get<1>(c), std::get<2>(c));
        text += buffer;
    }
    return text + " }";
}

// How many of a list of slot renderers that are drawn (enabled, active) show each colour.
std::map<Rgb, int> DrawnColours(const std::vector<engine::Handle<engine::Renderer>>& slots) {
    std::map<Rgb, int> colours;
    for (const auto& handle : slots) {
        engine::Renderer* slot = handle.get();
        if (!slot || !slot->enabled() || !slot->gameObject()->activeInHierarchy()) continue;
        for (const auto& material : slot->sharedMaterials())
            if (material) ++colours[RgbOf(material->color())];
    }
    return colours;
}

std::set<Rgb> Keys(const std::map<Rgb, int>& counts) {
    std::set<Rgb> keys;
    for (const auto& [colour, n] : counts) keys.insert(colour);
    return keys;
}

class ShippedShreddersTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        SerializableScriptableMapper::ResetForTests();
        LevelRegistry::ResetForTests();
        SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
    }
    void TearDown() override {
        BoardTest::TearDown();
        SerializableScriptableMapper::ResetForTests();
        LevelRegistry::ResetForTests();
    }
};

// Every shipped level, laid out: each shredder stands at a rim cell, and the
// colours its gate and door show there are exactly the colours the rules
// accept at that cell, each as large as the others (a shredder that accepts
// none shows no plank colour).
TEST_F(ShippedShreddersTest, EveryShredderShowsExactlyTheColoursTheRulesAcceptAtItsCell) {
    LevelRegistry::EnsureLoaded();
    std::vector<std::string> ids;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(engine::Resources::ContentRoot()) / "Levels"))
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    std::sort(ids.begin(), ids.end());
    ASSERT_FALSE(ids.empty());

    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        variant = LevelRegistry::FindVariant(id);
        ASSERT_TRUE(variant);
        std::vector<const ColorScheme*> palette;
        const BoardRules::BoardState rules = BoardRules::BoardState::FromLevel(variant->GeneratedLevel(), 10, &palette);
        std::set<Rgb> plankColours;
        for (const ColorScheme* scheme : palette)
            if (scheme && scheme->ShredderMaterial()) plankColours.insert(RgbOf(scheme->ShredderMaterial()->color()));

        BoardManager* board = Build();
        ASSERT_EQ(board->Shredders().size(), static_cast<size_t>(rules.RimCount()));
        std::set<int32_t> slotsSeen;
        for (const engine::Handle<Shredder>& handle : board->Shredders()) {
            ASSERT_TRUE(handle);
            // The rim cell the shredder stands at, by where it is in the world.
            const engine::Vector3 at = handle->transform()->position();
            int32_t slot = -1;
            float best = std::numeric_limits<float>::infinity();
            for (int32_t s = 0; s < rules.RimCount(); ++s) {
                const engine::Vector2Int cell = rules.RimCell(s);
                const engine::Vector3 centre = board->GetBrickPosition(cell.x, cell.y);
                const float d = std::hypot(centre.x - at.x, centre.z - at.z);
                if (d < best) {
                    best = d;
                    slot = s;
                }
            }
            ASSERT_GE(slot, 0);
            const engine::Vector2Int cell = rules.RimCell(slot);
            SCOPED_TRACE("shredder at rim cell " + std::to_string(cell.x) + "," + std::to_string(cell.y));
            EXPECT_TRUE(slotsSeen.insert(slot).second) << "two shredders stand at one cell";
            EXPECT_EQ(handle->Coordinates(), cell) << "it answers for another cell than the one it stands at";

            std::set<Rgb> accepted;
            for (int32_t c = 0; c < rules.colorCount; ++c)
                if ((rules.rim[static_cast<size_t>(slot)] & (1u << c)) && palette[static_cast<size_t>(c)])
                    accepted.insert(RgbOf(palette[static_cast<size_t>(c)]->ShredderMaterial()->color()));

            const Shredder::Parts& parts = handle->GetParts();
            for (const auto* slots : {&parts.gateSlots, &parts.doorSlots}) {
                const std::map<Rgb, int> counts = DrawnColours(*slots);
                const std::set<Rgb> drawn = Keys(counts);
                if (accepted.empty()) {
                    for (const Rgb& c : drawn) EXPECT_EQ(plankColours.count(c), 0u) << "shows " << Describe(drawn);
                    continue;
                }
                EXPECT_EQ(drawn, accepted) << "shows " << Describe(drawn) << ", accepts " << Describe(accepted);
                // Each colour as large as the others: a colour on two slots of
                // three reads as the shredder's colour, the third as a neighbour's.
                for (const auto& [colour, n] : counts)
                    EXPECT_EQ(n, counts.begin()->second) << "uneven colours: " << Describe(drawn);
                // Every slot is drawn inside the shredder's own cell.
                for (const auto& slotHandle : *slots) {
                    const engine::Vector3 centre = slotHandle->transform()->position();
                    const engine::Vector3 cellCentre = board->GetBrickPosition(cell.x, cell.y);
                    EXPECT_LT(std::abs(centre.x - cellCentre.x), 0.5f * board->GridData().slotSize.x + 0.05f);
                    EXPECT_LT(std::abs(centre.z - cellCentre.z), 0.5f * board->GridData().slotSize.y + 0.05f);
                }
            }
        }
    }
}

}  // namespace

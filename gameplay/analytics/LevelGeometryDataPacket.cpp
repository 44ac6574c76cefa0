/*
 * Describes the level as it was generated: grid size, moves, planks, colours, difficulty and
 * mechanics. Everything is read afresh from the board's level variant at each fill. The game state
 * packet counts the same lock, key and frozen mechanics, but over the bricks remaining on the
 * board.
 */
#include "gameplay/analytics/LevelGeometryDataPacket.h"

#include <memory>

#include "engine/runtime/Log.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/level/BrickObject.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelModel.h"
#include "gameplay/level/LevelVariantData.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Utils::JsonValue;

namespace {

// Hard wins over extra hard.
std::string Difficulty() {
    // An empty string stands for three cases alike: no level manager, no record for the current
    // level, and a level that is neither hard nor extra hard.
    if (!LevelManager::Exist()) return "";
    LevelManager::LevelPtr record = LevelManager::Instance()->GetLevel(Vorlen::CurrentLevel());
    if (!record) return "";
    if (record->IsHard()) return "hard";
    if (record->IsExtraHard()) return "extra hard";
    return "";
}

}  // namespace

void LevelGeometryDataPacket::FillHashTable(Table& table) {
    std::shared_ptr<LevelVariantData> variant =
        BoardManager::Exist() ? BoardManager::Instance()->GetLevelVariantData() : nullptr;
    // Without a variant the table gets no geometry entry at all, unlike the game state packet,
    // which writes zeros when there is no board.
    if (!variant) {
        engine::Log::Error(NO_VARIANT_LINE);
        return;
    }
    const LevelModel& level = variant->GeneratedLevel();
    int32_t locked = 0;
    int32_t keys = 0;
    int32_t frozen = 0;
    for (const std::shared_ptr<BrickObject>& brick : level.Bricks()) {
        if (!brick) continue;
        // A brick can raise several of these counters, since the tests do not exclude each other.
        if (brick->IsLocked()) ++locked;
        if (brick->IsKey()) ++keys;
        if (brick->IsFrozen()) ++frozen;
    }

    Table params;
    // Width comes first: a level 6 wide and 8 high is sent as "6x8".
    params.insert_or_assign("grid", JsonValue(std::to_string(level.Width()) + "x" + std::to_string(level.Height())));
    params.insert_or_assign("total_moves", JsonValue(variant->PlayerMoves()));
    params.insert_or_assign("planks", JsonValue(level.BrickCount()));
    // This is the number of colour schemes in the generator's parameters, not a count of colours
    // found on the bricks.
    params.insert_or_assign("colours",
                            JsonValue(static_cast<int32_t>(variant->GeneratorParams().colorSchemes.size())));
    Table mechanics;
    // The shredder number comes ready from the level; the other three are the sums of the loop
    // above.
    mechanics.insert_or_assign("shredder", JsonValue(level.BlockerBotsCount()));
    mechanics.insert_or_assign("lock", JsonValue(locked));
    mechanics.insert_or_assign("key", JsonValue(keys));
    mechanics.insert_or_assign("frozen", JsonValue(frozen));

    Table geometry;
    geometry.insert_or_assign("id", JsonValue(variant->ClientId()));
    geometry.insert_or_assign("difficulty", JsonValue(Difficulty()));
    geometry.insert_or_assign("params", JsonValue(std::move(params)));
    geometry.insert_or_assign("mechanics", JsonValue(std::move(mechanics)));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(geometry)));
}

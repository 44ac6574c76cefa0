/*
 * Reports how the level in play stands at the moment the packet is filled. Plank and mechanic
 * counts are read from the live board, the attempt, continue and extra-move numbers from Vorlen.
 * Only the start time and the two booster counters are kept here, and they run from one reset to
 * the next.
 */
#include "gameplay/analytics/GameStateDataPacket.h"

#include "core/save/buckets/game/BucketGameplay.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Brick.h"
#include "gameplay/level/LevelModel.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Utils::JsonValue;

// The attempt, continue and extra-move values are not touched here; FillHashTable only reads them.
void GameStateDataPacket::ResetValues() {
    m_startTime = Now();
    m_axeUses = 0;
    m_sawUses = 0;
}

float GameStateDataPacket::LevelProgress(int32_t planksLeft, int32_t planksTotal) {
    // A level without planks has nothing to clear; 0/0 would put NaN on the wire.
    if (planksTotal <= 0) return 0.0f;
    // The casts keep the fraction: 5 planks left of 20 give 1 - 0.25 = 0.75, where integer
    // division would give 0 and report 1.0.
    return 1.0f - static_cast<float>(planksLeft) / static_cast<float>(planksTotal);
}

void GameStateDataPacket::FillHashTable(Table& table) {
    // Without a board these stay 0, so progress is 0 as well and the packet still carries its full
    // set of keys.
    int32_t remaining = 0;
    int32_t total = 0;
    int32_t locked = 0;
    int32_t keys = 0;
    int32_t frozen = 0;
    if (BoardManager::Exist()) {
        const BoardManager* board = BoardManager::Instance();
        if (const LevelModel* level = board->Level()) total = level->BrickCount();
        for (const engine::Handle<Brick>& handle : board->RemainingBlocks()) {
            const Brick* brick = handle.get();
            if (!brick) continue;
            ++remaining;
            // The three tests are independent: a brick both locked and frozen counts in each, so
            // the mechanics can add up to more than "remaining_planks".
            if (brick->IsLocked()) ++locked;
            if (brick->IsKey()) ++keys;
            if (brick->IsFrozen()) ++frozen;
        }
    }

    Table boosters;
    boosters.insert_or_assign("axe", JsonValue(m_axeUses));
    boosters.insert_or_assign("saw", JsonValue(m_sawUses));
    Table mechanics;
    mechanics.insert_or_assign("lock", JsonValue(locked));
    mechanics.insert_or_assign("key", JsonValue(keys));
    mechanics.insert_or_assign("frozen", JsonValue(frozen));

    Table state;
    state.insert_or_assign("duration", JsonValue(SecondsSince(m_startTime)));
    state.insert_or_assign("level_progress", JsonValue(LevelProgress(remaining, total)));
    state.insert_or_assign("remaining_planks", JsonValue(remaining));
    state.insert_or_assign("boosters_used", JsonValue(std::move(boosters)));
    state.insert_or_assign("mechanics", JsonValue(std::move(mechanics)));
    state.insert_or_assign("attempts", JsonValue(Vorlen::GetInt(BucketGameplay::LEVEL_ATTEMPTS, 0)));
    state.insert_or_assign("continues", JsonValue(Vorlen::GetInt(BucketGameplay::LEVEL_CONTINUES, 0)));
    state.insert_or_assign("extra_moves", JsonValue(Vorlen::GetInt(BucketGameplay::LEVEL_EXTRA_MOVES, 0)));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(state)));
}

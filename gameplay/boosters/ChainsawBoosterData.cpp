/*
 * Decides whether a saw run may start and turns the chosen target into a start shredder, an end
 * point and a row. Use makes all its checks first, then takes one use and hands the run to
 * BoosterManager. From there the saw itself reports the end.
 */
#include "gameplay/boosters/ChainsawBoosterData.h"

#include "engine/scene/Transform.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/TileCell.h"
#include "gameplay/boosters/BoosterAnalytics.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/flow/GameplayEvents.h"

namespace {

BoardManager* Board() { return BoardManager::Exist() ? BoardManager::Instance() : nullptr; }

}  // namespace

bool ChainsawBoosterData::IsAvailableToUse() {
    BoardManager* board = Board();
    if (!board || board->RemainingBrickCount() <= 0) return false;
    // Without a manager no saw can be running, so that counts as available.
    return !(BoosterManager::Exist() && BoosterManager::Instance()->IsChainsawActive());
}

bool ChainsawBoosterData::Activate() {
    if (!IsAvailableToUse()) return false;
    // The board cannot be null here, since the availability check refuses without one.
    Board()->SetBoardVisualsForChainsaw();
    return true;
}

bool ChainsawBoosterData::Use(engine::Component* context, std::function<void()>) {
    if (!IsAvailableToUse() || !context) return false;
    BoardManager* board = Board();
    Shredder* start = nullptr;
    engine::Vector3 target;
    int32_t row = 0;
    bool fromShredder = false;
    if (auto* tile = dynamic_cast<TileCell*>(context)) {
        row = tile->Coords().y;
        // A floor cell has no shredder of its own, so the board looks one up; a null result is
        // refused below.
        start = board->GetClosestShredderAtRow(tile->Coords().x, row, target);
    } else if (auto* shredder = dynamic_cast<Shredder*>(context)) {
        row = shredder->Coordinates().y;
        // Above or below the grid: a column, not a row.
        if (row == -1 || row == board->Rows()) return false;
        start = shredder;
        target = board->GetOppositeShredder(shredder);
        fromShredder = true;
    } else {
        return false;
    }
    if (!start) return false;
    const engine::Vector3 spawnPos = start->transform()->position();
    const engine::Vector3 spawnEuler = start->transform()->eulerAngles();
    // The last check that can refuse. The use count, analytics and events change only after it, so
    // a refused tap costs nothing.
    if (!board->CanUseInRow(row)) return false;

    BoosterAnalytics::SendInteraction(ClientId(), BoosterAnalytics::CONTEXT_USE, 0, fromShredder);
    BoosterManager::AddBoosterUses(ClientId(), -1);
    // Being-used before the run starts, so the used event at its end always follows it.
    GameplayEvents::SendBoosterBeingUsed(ClientId());
    if (BoosterManager* manager = BoosterManager::Instance())
        manager->StartChainsaw(spawnPos, spawnEuler, target, row);
    BoosterAnalytics::CountUse(true);
    return true;
}

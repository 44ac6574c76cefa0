/*
 * Builds the board of the current level, holds handles to its tiles, shredders, planks and robots,
 * and answers questions about them. GameStarted starts a coroutine that clears the old board,
 * fetches the level variant, lays out tiles and rim shredders, then planks and robots, and finally
 * announces the finished level. Level records count rows from the opposite edge, so the layout
 * flips them once; after that, cells run from 0 and the rim lies at -1 and at Columns() or Rows().
 * RulesState turns the live pieces into plain data from which BoardRules decides the end and stuck
 * checks. A handle can go empty while still listed, so the loops test each one before use.
 */
#include "gameplay/board/BoardManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/debug/Debugger.h"
#include "core/events/GameCoreEvents.h"
#include "core/grid/GridAxisSwitcher.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardLook.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/LightingPlane.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/ShredderBlocker.h"
#include "gameplay/board/TileCell.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelModel.h"
#include "gameplay/level/LevelRegistry.h"
#include "gameplay/level/LevelVariantData.h"

using VLGameCore::Events::GameCoreEvents;
using ZUDiru::Debugging::Debugger;

namespace {

// Function-local statics exist from their first use, so a provider can be set before there is a
// board manager. An empty provider means the default below is used.
BoardManager::VariantProvider& VariantSource() {
    static BoardManager::VariantProvider provider;
    return provider;
}
BoardManager::MovesAtStartProvider& MovesSource() {
    static BoardManager::MovesAtStartProvider provider;
    return provider;
}

std::shared_ptr<LevelVariantData> DefaultVariant() {
    LevelManager* levels = LevelManager::Instance();
    LevelManager::LevelPtr level = levels ? levels->GetCurrentLevel() : nullptr;
    if (!level) {
        Debugger::Error("BoardManager: there is no level record for the current level.");
        return nullptr;
    }
    if (level->LevelModels().empty()) {
        Debugger::Error("BoardManager: the current level record lists no level variant.");
        return nullptr;
    }
    // Takes the first variant listed for the level. Each failure on the way is logged here and
    // gives null, on which BuildTask stops without laying anything out.
    const std::string& clientId = level->LevelModels().front();
    std::shared_ptr<LevelVariantData> variant = LevelRegistry::FindVariant(clientId);
    if (!variant) Debugger::Error("BoardManager: no level variant " + clientId + " is registered.");
    return variant;
}

int32_t DefaultMovesAtStart() {
    LevelManager* levels = LevelManager::Instance();
    LevelManager::LevelPtr level = levels ? levels->GetCurrentLevel() : nullptr;
    if (!level || level->StartingMovesPerVariant().empty()) {
        Debugger::Error("BoardManager: the current level record has no starting moves.");
        return 0;
    }
    // The first entry, just as DefaultVariant takes the first variant; the two choices have to
    // stay in step. Without a record the answer is 0 moves.
    return level->StartingMovesPerVariant().front();
}

// Distance between the centres of neighbouring cells: slots of size 1 with a spacing of 0.1 stand
// 1.1 apart.
float StepX(const VLGrid::GridData& grid) { return grid.slotSpacing + static_cast<float>(grid.slotSize.x); }
float StepY(const VLGrid::GridData& grid) { return grid.slotSpacing + static_cast<float>(grid.slotSize.y); }

// Collects borrowed pointers, which stay valid as long as something else owns the schemes. A
// missing record gives an empty list, so the shredder accepts no colour.
std::vector<const ColorScheme*> SchemesOf(const BrickEater* eater) {
    std::vector<const ColorScheme*> schemes;
    if (!eater) return schemes;
    for (const std::shared_ptr<ColorScheme>& scheme : eater->ColorSchemes)
        if (scheme) schemes.push_back(scheme.get());
    return schemes;
}

// Destroys the whole game object, not just the component the handle refers to, then empties the
// list so no dead handles remain.
template <class T>
void DestroyAll(std::vector<engine::Handle<T>>& list) {
    for (engine::Handle<T>& item : list)
        if (item) engine::Object::Destroy(item->gameObject());
    list.clear();
}

}  // namespace

void BoardManager::SetVariantProvider(VariantProvider provider) { VariantSource() = std::move(provider); }
void BoardManager::SetMovesAtStartProvider(MovesAtStartProvider provider) { MovesSource() = std::move(provider); }

// The providers are static and outlive the board manager, so resetting the singleton alone would
// leave them in place for the next test.
void BoardManager::ResetForTests() {
    VariantSource() = nullptr;
    MovesSource() = nullptr;
    MonoSingleton::ResetForTests();
}

// Each subscription names this as its owner, and Unsubscribe removes them by owner. An event added
// here needs its line there too, or its callback would run on a destroyed board manager.
void BoardManager::Init() {
    GameCoreEvents::GameStarted.Subscribe([this] { BuildLevel(); }, this);
    GameplayEvents::BoosterUsed.Subscribe([this](const std::string&) { TryDisableBoosterVisual(); }, this);
    GameplayEvents::BoosterCancelled.Subscribe([this](BoosterData*, UIBoosterWidget*) { TryDisableBoosterVisual(); },
                                               this);
    GameCoreEvents::GameplayLevelCompleted.Subscribe([this] { TryDisableBoosterVisual(); }, this);
    GameCoreEvents::GameOver.Subscribe(
        [this] {
            // The shredders are restored while they still exist; once ClearBoard has run there is
            // nothing left to restore.
            TryDisableBoosterVisual();
            ClearBoard();
        },
        this);
}

void BoardManager::Unsubscribe() {
    GameCoreEvents::GameStarted.UnsubscribeOwner(this);
    GameplayEvents::BoosterUsed.UnsubscribeOwner(this);
    GameplayEvents::BoosterCancelled.UnsubscribeOwner(this);
    GameCoreEvents::GameplayLevelCompleted.UnsubscribeOwner(this);
    GameCoreEvents::GameOver.UnsubscribeOwner(this);
}

void BoardManager::OnDestroy() {
    Unsubscribe();
    MonoSingleton::OnDestroy();
}

// --- Properties -------------------------------------------------------------

const LevelModel* BoardManager::Level() const {
    // Borrowed from the variant data and null until the first build has fetched it. ClearBoard
    // leaves the variant in place, so Columns() and Rows() still describe the last level after a
    // game over.
    return m_levelVariantData ? &m_levelVariantData->GeneratedLevel() : nullptr;
}

int32_t BoardManager::Columns() const { return Level() ? Level()->Width() : 0; }
int32_t BoardManager::Rows() const { return Level() ? Level()->Height() : 0; }

int32_t BoardManager::RemainingBrickCount() const {
    int32_t count = 0;
    for (const engine::Handle<Brick>& brick : m_bricks)
        if (brick) ++count;
    return count;
}

float BoardManager::GameProgress() const {
    // The total comes from the level record, the remainder from the live planks: 20 planks with 5
    // left give 0.75. A level without planks gives 0 instead of a division by zero.
    const int32_t total = Level() ? Level()->BrickCount() : 0;
    if (total <= 0) return 0.0f;
    return 1.0f - static_cast<float>(RemainingBrickCount()) / static_cast<float>(total);
}

int32_t BoardManager::MovesAtStart() const {
    if (MovesSource()) return MovesSource()();
    return DefaultMovesAtStart();
}

// Counts in the level record, not on the board, so the result stays the same while keys are being
// used up.
int32_t BoardManager::KeyCountAtStart() const {
    const LevelModel* level = Level();
    if (!level) return 0;
    int32_t keys = 0;
    for (const std::shared_ptr<BrickObject>& record : level->Bricks())
        if (record && record->IsKey()) ++keys;
    return keys;
}

bool BoardManager::IsAnyBrickMoving() const { return IsAnotherBrickMoving(nullptr); }

// Passing null excludes no plank, which is how IsAnyBrickMoving uses it.
bool BoardManager::IsAnotherBrickMoving(const Brick* except) const {
    for (const engine::Handle<Brick>& brick : m_bricks)
        if (brick && brick.get() != except && brick->IsMoving()) return true;
    return false;
}

// The index equals the plank's id in RulesState. Removing a plank shifts those behind it, so don't
// keep an index across RemoveBrick.
int32_t BoardManager::IndexOfBrick(const Brick* brick) const {
    for (size_t i = 0; i < m_bricks.size(); ++i)
        if (m_bricks[i].get() == brick) return static_cast<int32_t>(i);
    return -1;
}

// Takes a snapshot with one plank entry per element of m_bricks, gone planks included. That keeps
// id, index in m_bricks and index in state.planks equal, on which the last loop relies.
BoardRules::BoardState BoardManager::RulesState() const {
    BoardRules::BoardState state;
    state.columns = Columns();
    state.rows = Rows();
    state.moves = MovesManager::Lives();
    // Colours are numbered by first sight, planks first, then the rim.
    std::vector<const ColorScheme*> colors;
    // Gives a scheme its number when it is first met and the same number from then on; null gives
    // -1. If the planks use two schemes, they become 0 and 1, and a third one found on the rim
    // becomes 2.
    const auto colorIndex = [&colors](const ColorScheme* scheme) -> int32_t {
        if (!scheme) return -1;
        auto found = std::find(colors.begin(), colors.end(), scheme);
        if (found != colors.end()) return static_cast<int32_t>(found - colors.begin());
        colors.push_back(scheme);
        return static_cast<int32_t>(colors.size()) - 1;
    };
    for (size_t i = 0; i < m_bricks.size(); ++i) {
        const Brick* brick = m_bricks[i].get();
        BoardRules::PlankState plank;
        plank.id = static_cast<int32_t>(i);
        if (!brick || brick->Coordinates().empty()) {
            // A plank gone this frame: far off the board, in nobody's way.
            plank.anchor = {-1000, -1000};
            plank.leaving = true;
            state.planks.push_back(plank);
            continue;
        }
        plank.anchor = brick->Coordinates().front();
        plank.size = brick->Size();
        plank.axis = brick->SwipeDirection();
        plank.color = colorIndex(brick->Color());
        plank.flags = brick->StateFlags();
        // The live plank has the last word on ice and gold: the frozen bit is dropped once the
        // plank has thawed, and the golden bit is added if it is golden now.
        if (!brick->IsFrozen()) plank.flags &= ~BoardRules::FLAG_FROZEN;
        if (brick->IsGolden()) plank.flags |= BoardRules::FLAG_GOLDEN;
        plank.locks = brick->LockCount();
        plank.moving = brick->IsMoving();
        plank.holdsCharge = brick->HoldsCharge();
        // A plank sliding into its shredder stands beyond the rim already.
        for (const engine::Vector2Int& cell : brick->Coordinates())
            if (!state.Inside(cell)) plank.leaving = true;
        state.planks.push_back(plank);
    }
    // One bit mask per rim slot. A slot that stays 0 takes no colour, which also covers places
    // without a shredder.
    state.rim.assign(static_cast<size_t>(std::max(0, state.RimCount())), 0u);
    for (const engine::Handle<Shredder>& shredder : m_shredders) {
        if (!shredder) continue;
        const int32_t slot = state.RimSlot(shredder->Coordinates());
        if (slot < 0) continue;
        for (const ColorScheme* scheme : shredder->ColorSchemes()) {
            const int32_t index = colorIndex(scheme);
            // Bit n stands for colour n, so a shredder taking colours 1 and 2 gets the mask 6.
            // Shifting a 32-bit value by 32 or more is undefined, hence the range check.
            if (index >= 0 && index < 32) state.rim[static_cast<size_t>(slot)] |= 1u << index;
        }
    }
    // Counted after the rim, because a shredder can bring in a colour that no plank has.
    state.colorCount = static_cast<int32_t>(colors.size());
    for (const engine::Handle<ShredderBlocker>& blocker : m_shredderBlockers) {
        if (!blocker) continue;
        BoardRules::RobotState robot;
        robot.path = blocker->PathCoordinates();
        robot.index = blocker->Index();
        robot.forward = blocker->IsForward();
        state.robots.push_back(std::move(robot));
    }
    // A plank sliding into a shredder that takes it, where no robot can turn it
    // back, will be gone: planks swiped behind it on its line go through.
    for (size_t i = 0; i < m_bricks.size(); ++i) {
        const Brick* brick = m_bricks[i].get();
        const std::optional<engine::Vector2Int> rim = brick ? brick->ShredRimAhead() : std::nullopt;
        if (rim && !state.Guardable(*rim)) state.planks[i].leaving = true;
    }
    return state;
}

BoardRules::EndState BoardManager::DecideEnd() const { return BoardRules::DecideEnd(RulesState()); }

// Answers false as long as the board may still change by itself or has no plank left: during a
// build, without a level, on an empty board or while a plank moves. The rules are consulted only
// on a board at rest.
bool BoardManager::IsStuck() const {
    if (m_building || !Level() || RemainingBrickCount() <= 0 || IsAnyBrickMoving()) return false;
    // A plank on its way off (a saw cut fading out) still changes the board.
    for (const engine::Handle<Brick>& brick : m_bricks)
        if (brick && brick->IsRemoved()) return false;
    return BoardRules::NoSwipeChanges(RulesState());
}

// --- Queries ----------------------------------------------------------------

Brick* BoardManager::GetBrickAtCoords(int32_t column, int32_t row) const {
    const engine::Vector2Int cell{column, row};
    for (const engine::Handle<Brick>& brick : m_bricks) {
        if (!brick) continue;
        const std::vector<engine::Vector2Int>& coords = brick->Coordinates();
        if (std::find(coords.begin(), coords.end(), cell) != coords.end()) return brick.get();
    }
    return nullptr;
}

// Expects rim coordinates: column -1 or Columns() for the sides, row -1 or Rows() for the other
// two edges. Cells inside the board give null.
Shredder* BoardManager::GetShredderAtPos(int32_t column, int32_t row) const {
    const engine::Vector2Int rim{column, row};
    for (const engine::Handle<Shredder>& shredder : m_shredders)
        if (shredder && shredder->Coordinates() == rim) return shredder.get();
    return nullptr;
}

ShredderBlocker* BoardManager::GetBlockerAtPos(int32_t column, int32_t row) const {
    const engine::Vector2Int rim{column, row};
    for (const engine::Handle<ShredderBlocker>& blocker : m_shredderBlockers)
        if (blocker && blocker->Coordinates() == rim) return blocker.get();
    return nullptr;
}

// The first locked plank in list order; GetLockedRows, and with it the row checks for boosters,
// goes by this one plank.
Brick* BoardManager::GetLockedBrick() const {
    for (const engine::Handle<Brick>& brick : m_bricks)
        if (brick && brick->LockCount() > 0) return brick.get();
    return nullptr;
}

std::vector<int32_t> BoardManager::GetLockedRows() const {
    std::vector<int32_t> rows;
    Brick* locked = GetLockedBrick();
    if (!locked || locked->Coordinates().empty()) return rows;
    // A horizontal plank lies in a single row, so its first cell is enough. A vertical one over
    // rows 2 to 4 blocks 2, 3 and 4.
    if (locked->SwipeDirection() == SwipeState::Horizontal) {
        rows.push_back(locked->Coordinates().front().y);
    } else {
        for (const engine::Vector2Int& cell : locked->Coordinates()) rows.push_back(cell.y);
    }
    return rows;
}

// A row qualifies if at least one plank cell lies in it and the locked plank doesn't touch it; an
// empty row is refused.
bool BoardManager::CanUseInRow(int32_t row) const {
    const std::vector<int32_t> locked = GetLockedRows();
    if (std::find(locked.begin(), locked.end(), row) != locked.end()) return false;
    for (const engine::Handle<Brick>& brick : m_bricks) {
        if (!brick) continue;
        for (const engine::Vector2Int& cell : brick->Coordinates())
            if (cell.y == row) return true;
    }
    return false;
}

// Finds both ends of a row in one pass. In a board of 6 columns, column 1 is 2 away from the left
// shredder at -1 and 5 from the right one at 6, so the left is returned and furthest gets the
// right one's position. With fewer than two shredders in the row, furthest stays zero, so check
// for that before using it.
Shredder* BoardManager::GetClosestShredderAtRow(int32_t column, int32_t row, engine::Vector3& furthest) const {
    furthest = engine::Vector3::zero();
    Shredder* closest = nullptr;
    Shredder* farthest = nullptr;
    int32_t closestDistance = 0;
    int32_t farthestDistance = 0;
    for (const engine::Handle<Shredder>& shredder : m_shredders) {
        if (!shredder || shredder->Coordinates().y != row) continue;
        const int32_t distance = std::abs(shredder->Coordinates().x - column);
        // On equal distance the left one wins: it is the nearer in column order.
        const auto nearer = [&](int32_t d, Shredder* than) {
            return !than || d < closestDistance || (d == closestDistance && shredder->Coordinates().x < than->Coordinates().x);
        };
        if (nearer(distance, closest)) {
            closest = shredder.get();
            closestDistance = distance;
        }
        // Ties go to the larger column here and to the smaller one above. From column 2 of 5 both
        // shredders are 3 away, and the opposite rules still pick two different ones.
        if (!farthest || distance > farthestDistance ||
            (distance == farthestDistance && shredder->Coordinates().x > farthest->Coordinates().x)) {
            farthest = shredder.get();
            farthestDistance = distance;
        }
    }
    if (farthest && farthest != closest) furthest = farthest->transform()->position();
    return closest;
}

// Expects a side shredder, whose row holds just one other. Zero means there is none.
engine::Vector3 BoardManager::GetOppositeShredder(const Shredder* shredder) const {
    if (!shredder) return engine::Vector3::zero();
    for (const engine::Handle<Shredder>& other : m_shredders)
        if (other && other.get() != shredder && other->Coordinates().y == shredder->Coordinates().y)
            return other->transform()->position();
    return engine::Vector3::zero();
}

// Counts from m_origin, the centre of tile 0,0, which LayoutTilesAndShredders sets; before the
// tiles are laid the result has no meaning for the current level.
engine::Vector3 BoardManager::GetBrickPosition(int32_t column, int32_t row) const {
    const engine::Vector2 point{m_origin.x + StepX(m_gridSettings) * static_cast<float>(column),
                                m_origin.y + StepY(m_gridSettings) * static_cast<float>(row)};
    return VLGrid::GridAxisSwitcher::GetSwitchedAxisPos(m_gridSettings.axisCombination, point);
}

// One slot more than the steps add up to: 5 columns of size 1 with a spacing of 0.1 give 1 + 5.5 =
// 6.5. The 1 in the middle is a fixed height.
engine::Vector3 BoardManager::GetGridSize() const {
    return {static_cast<float>(m_gridSettings.slotSize.x) + StepX(m_gridSettings) * static_cast<float>(Columns()), 1.0f,
            static_cast<float>(m_gridSettings.slotSize.y) + StepY(m_gridSettings) * static_cast<float>(Rows())};
}

// Converts between record rows and board rows in both directions: with 5 rows, 0 becomes 4 and 4
// becomes 0. Columns stay as they are.
engine::Vector2Int BoardManager::FlipCoordinates(int32_t column, int32_t row) const { return {column, Rows() - 1 - row}; }

// --- Changes ----------------------------------------------------------------

void BoardManager::RemoveBrick(Brick* brick) {
    if (!brick) return;
    // Takes the plank off the list without destroying its object, which remains the caller's
    // business. Empty handles are swept out in the same pass.
    m_bricks.erase(std::remove_if(m_bricks.begin(), m_bricks.end(),
                                  [brick](const engine::Handle<Brick>& b) { return !b || b.get() == brick; }),
                   m_bricks.end());
}

Brick* BoardManager::DuplicateBrick(int32_t column, int32_t row, Brick* brick) {
    if (!brick) return nullptr;
    engine::Handle<Brick> copy = engine::Object::Instantiate(brick, brick->transform()->parent());
    if (!copy) return nullptr;
    // The copy starts with the original's place, so position and coordinates must both be set
    // before it joins the list. Appending at the end leaves the indices of the other planks alone.
    copy->transform()->SetPosition(GetBrickPosition(column, row));
    copy->SetCoordinates(column, row);
    m_bricks.push_back(copy);
    return copy.get();
}

void BoardManager::SetBoardVisualsForChainsaw() {
    // Records that shredders have been switched, which is what lets TryDisableBoosterVisual act
    // later.
    m_isBoosterAvailabilitySet = true;
    const std::vector<int32_t> locked = GetLockedRows();
    for (const engine::Handle<Shredder>& shredder : m_shredders) {
        if (!shredder) continue;
        const int32_t rimRow = shredder->Coordinates().y;
        // The locked rows are tested first, so their shredders get false and the remaining side
        // shredders get true. Those in rows -1 and Rows() belong to no row of cells and are left
        // as they are.
        if (!locked.empty() && std::find(locked.begin(), locked.end(), rimRow) != locked.end())
            shredder->DisableForBooster(false);
        else if (rimRow != -1 && rimRow != Rows())
            shredder->DisableForBooster(true);
    }
}

void BoardManager::TryDisableBoosterVisual() {
    // Several events can follow one booster use. The flag lets the first call restore the
    // shredders and turns the rest into no-ops.
    if (!m_isBoosterAvailabilitySet) return;
    m_isBoosterAvailabilitySet = false;
    for (const engine::Handle<Shredder>& shredder : m_shredders)
        if (shredder) shredder->ReEnable();
}

void BoardManager::ClearBoard() {
    // Dropped without restoring the shredders, since they are destroyed a few lines below.
    m_isBoosterAvailabilitySet = false;
    if (m_plane) engine::Object::Destroy(m_plane->gameObject());
    m_plane = nullptr;
    for (std::vector<engine::Handle<TileCell>>& column : m_tiles)
        for (engine::Handle<TileCell>& tile : column)
            if (tile) engine::Object::Destroy(tile->gameObject());
    DestroyAll(m_bricks);
    DestroyAll(m_shredders);
    DestroyAll(m_shredderBlockers);
}

// --- Layout -----------------------------------------------------------------

void BoardManager::BuildLevel() {
    // A build under way (a quick restart) gives way to the new one.
    if (m_build.IsRunning()) StopCoroutine(m_build);
    // Set before the coroutine starts, so IsStuck already answers false while the old board is
    // being taken down.
    m_building = true;
    m_build = StartCoroutine(BuildTask());
}

// Each wait hands control back to the game, so other code can see a half-laid board between the
// steps; m_building marks that span.
engine::Task BoardManager::BuildTask() {
    ClearBoard();
    co_await engine::WaitForFixedUpdate();

    // Level() reads m_levelVariantData, so this has to come before the key count and both layout
    // steps.
    m_levelVariantData = VariantSource() ? VariantSource()() : DefaultVariant();
    m_gridSettings = BoardConfig::Get().GridSettings();
    if (!m_levelVariantData) {
        // Nothing to lay out; the error is logged where the variant was looked for.
        m_building = false;
        co_return;
    }
    m_keyCountAtStart = KeyCountAtStart();
    LayoutTilesAndShredders();
    co_await engine::WaitForFixedUpdate();

    // Needs the previous step: planks are placed from m_origin, and each robot takes its place
    // from a shredder.
    LayoutBricksAndBlockers();
    if (engine::Handle<engine::GameObject> plane =
            engine::Object::Instantiate(BoardLook::LIGHTING_PLANE_TEMPLATE, transform())) {
        m_plane = plane->GetComponent<LightingPlane>();
        // Under the middle of the tiles, so its blocks lie under the cells.
        const engine::Vector3 first = GetBrickPosition(0, 0);
        const engine::Vector3 last = GetBrickPosition(Columns() - 1, Rows() - 1);
        plane->transform()->SetLocalPosition((first + last) * 0.5f);
        if (m_plane) m_plane->Configure(GetGridSize());
    }
    co_await engine::WaitForFixedUpdate();

    // Cleared before the event goes out, so that listeners asking IsStuck get an answer about the
    // finished board.
    m_building = false;
    GameCoreEvents::SendLevelGeneratedEvent();
}

// rim is the place in board coordinates, record the same place in the level's flipped rows.
// Without a record the shredder is still made and listed, but takes no colour. The handle comes
// back empty if the template can't be made or has no Shredder.
engine::Handle<Shredder> BoardManager::MakeShredder(engine::Vector2Int rim, engine::Vector2Int record,
                                                    engine::Vector2 point, float yRotation) {
    const LevelModel* level = Level();
    std::shared_ptr<BrickEater> eater = level ? level->GetBrickEaterAt(record.x, record.y) : nullptr;
    if (!eater)
        Debugger::Error("BoardManager: the level has no shredder record at " + std::to_string(record.x) + "," +
                        std::to_string(record.y) + "; the shredder accepts no colour.");
    engine::Handle<engine::GameObject> go = engine::Object::Instantiate(BoardConfig::Get().ShredderPrefab(), transform());
    if (!go) return {};
    go->SetName("Shredder " + std::to_string(rim.x) + "," + std::to_string(rim.y));
    go->transform()->SetLocalPosition(
        VLGrid::GridAxisSwitcher::GetSwitchedAxisPos(m_gridSettings.axisCombination, point));
    go->transform()->SetLocalEulerAngles({0.0f, yRotation, 0.0f});
    engine::Handle<Shredder> shredder = go->GetComponent<Shredder>();
    if (!shredder) {
        Debugger::Error("BoardManager: the shredder template has no Shredder.");
        return {};
    }
    shredder->Configure(SchemesOf(eater.get()), rim);
    m_shredders.push_back(shredder);
    return shredder;
}

bool BoardManager::LayoutTilesAndShredders() {
    const int32_t columns = Columns();
    const int32_t rows = Rows();
    const float stepX = StepX(m_gridSettings);
    const float stepY = StepY(m_gridSettings);
    const float halfX = static_cast<float>(m_gridSettings.slotSize.x) / 2.0f;
    const float halfY = static_cast<float>(m_gridSettings.slotSize.y) / 2.0f;
    const float offset = BoardConfig::Get().OffsetDistance();

    // Sized in full before filling, so a tile that can't be made leaves an empty handle and the
    // others keep their column and row.
    m_tiles.assign(static_cast<size_t>(std::max(0, columns)), {});
    for (int32_t x = 0; x < columns; ++x) {
        m_tiles[static_cast<size_t>(x)].assign(static_cast<size_t>(std::max(0, rows)), {});
        for (int32_t y = 0; y < rows; ++y) {
            // Centres the grid around zero: 4 columns of size 1 without spacing stand at -1.5,
            // -0.5, 0.5 and 1.5.
            const float u = halfX + (static_cast<float>(x) - static_cast<float>(columns) / 2.0f) * stepX;
            const float v = halfY + (static_cast<float>(y) - static_cast<float>(rows) / 2.0f) * stepY;
            // Every later plank position is counted from this tile.
            if (x == 0 && y == 0) m_origin = {u, v};
            // A single column is both the first and the last: it gets both side shredders.
            if (x == 0) MakeShredder({-1, y}, {-1, rows - 1 - y}, {u - (halfX + offset), v}, 90.0f);
            // The record row is flipped: with 5 rows, the shredder beside board row 0 is looked up
            // in record row 4.
            if (x == columns - 1) MakeShredder({columns, y}, {columns, rows - 1 - y}, {u + (halfX + offset), v}, 270.0f);
            // The same flip applied to the rim itself: row -1 becomes rows - 1 + 1 = rows, and
            // below, row rows becomes -1. A single row gets both shredders, like a single column.
            if (y == 0) MakeShredder({x, -1}, {x, rows}, {u, v - (halfY + offset)}, 0.0f);
            if (y == rows - 1) MakeShredder({x, rows}, {x, -1}, {u, v + (halfY + offset)}, 180.0f);

            engine::Handle<engine::GameObject> go = engine::Object::Instantiate(BoardLook::TILE_TEMPLATE, transform());
            if (!go) continue;
            go->SetName("Tile " + std::to_string(x) + "," + std::to_string(y));
            go->transform()->SetLocalPosition(
                VLGrid::GridAxisSwitcher::GetSwitchedAxisPos(m_gridSettings.axisCombination, {u, v}));
            engine::Handle<TileCell> tile = go->GetComponent<TileCell>();
            if (tile) tile->Configure({x, y});
            // Replaces the template's starting colour with the checker shade of this cell.
            if (engine::Handle<engine::Renderer> renderer = go->GetComponentInChildren<engine::Renderer>())
                renderer->material()->SetColor(BoardLook::TileColor(x, y));
            m_tiles[static_cast<size_t>(x)][static_cast<size_t>(y)] = tile;
        }
    }
    return true;
}

void BoardManager::LayoutBricksAndBlockers() {
    const LevelModel* level = Level();
    if (!level) return;
    const BoardConfig& config = BoardConfig::Get();
    for (const std::shared_ptr<BrickObject>& stored : level->Bricks()) {
        if (!stored) continue;
        // From here on the flipped record is used for the place, the direction and Configure.
        // Taking anything from stored would mix the two row orders.
        std::shared_ptr<BrickObject> record = stored->FlipX(level->Height());
        // An empty path means there is no template for this shape; that plank is logged and left
        // out while the others are still placed.
        const std::string path = config.GetBrickPrefabWithSize(record->Width(), record->Height());
        if (path.empty()) {
            Debugger::Error("BoardManager: no plank template for length " + std::to_string(record->Length()) + ".");
            continue;
        }
        engine::Handle<engine::GameObject> go = engine::Object::Instantiate(path, transform());
        if (!go) continue;
        const engine::Vector2Int cell = record->GridPos();
        go->transform()->SetLocalPosition(GetBrickPosition(cell.x, cell.y));
        // Both directions use one template. Its root is the anchor cell's centre, so turning it
        // keeps the anchor in place and swings the other cells around it.
        const float turn = record->Direction() == BrickObject::DirectionType::Vertical ? 90.0f : 0.0f;
        go->transform()->SetLocalEulerAngles({0.0f, turn, 0.0f});
        engine::Handle<Brick> brick = go->GetComponent<Brick>();
        if (!brick) {
            Debugger::Error("BoardManager: the plank template " + path + " has no Brick.");
            // Without a Brick the object would never enter m_bricks, and ClearBoard could not find
            // it again.
            engine::Object::Destroy(go.get());
            continue;
        }
        brick->Configure(record);
        m_bricks.push_back(brick);
    }

    for (const LevelModel::BlockerBot& bot : level->BlockerBots()) {
        // Way points come in record rows like the planks, so both are flipped before the shredder
        // lookup, which works in board coordinates.
        const engine::Vector2Int p0 = FlipCoordinates(bot.wayPoint0.x, bot.wayPoint0.y);
        const engine::Vector2Int p1 = FlipCoordinates(bot.wayPoint1.x, bot.wayPoint1.y);
        Shredder* at = GetShredderAtPos(p0.x, p0.y);
        if (!at) {
            Debugger::Error("BoardManager: a blocker robot's way point " + std::to_string(p0.x) + "," +
                            std::to_string(p0.y) + " has no shredder; the robot is left out.");
            continue;
        }
        engine::Handle<engine::GameObject> go = engine::Object::Instantiate(config.ShredderBlockerPrefab(), transform());
        if (!go) continue;
        // The robot starts with the position and rotation of the shredder at its first way point,
        // so it lines up with that edge without any angle of its own.
        go->transform()->SetPosition(at->transform()->position());
        go->transform()->SetRotation(at->transform()->rotation());
        engine::Handle<ShredderBlocker> blocker = go->GetComponent<ShredderBlocker>();
        if (!blocker) {
            engine::Object::Destroy(go.get());
            continue;
        }
        m_shredderBlockers.push_back(blocker);
        blocker->Configure(p0, p1);
    }
}

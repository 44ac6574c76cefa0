/*
 * Plays a level by itself with a greedy choice of moves and counts how they turn out. Config sets
 * up the run, and PlayStepForward then alternates between choosing a move into m_movingData and
 * applying it. Candidate moves come from sliding each free plank both ways along its direction,
 * taking shredders and the robots on the rim into account. Apply changes the level and then
 * advances the robots, so each choice is made against the positions left by the move before.
 */
#include "gameplay/level/GameBot.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"

using ZUDiru::Debugging::Debugger;
using engine::Vector2Int;

namespace {

// The rim cells between two way-points, in increasing order; empty when they are not on one line.
std::vector<Vector2Int> PathBetween(Vector2Int a, Vector2Int b) {
    std::vector<Vector2Int> path;
    // Both ends are included and the order of the way-points does not matter: (3, 0) and (1, 0)
    // give x = 1, 2, 3. Two equal points give a single cell.
    if (a.x == b.x) {
        for (int32_t y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) path.emplace_back(a.x, y);
    } else if (a.y == b.y) {
        for (int32_t x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) path.emplace_back(x, a.y);
    }
    return path;
}

}  // namespace

// Walks the path back and forth without repeating the end cells: with three cells, from index 0
// going forward, the index runs 1, 2, 1, 0, 1. Turning forward at index 0 keeps the decrement from
// going below zero.
void GameBot::Robot::Step() {
    const int32_t last = static_cast<int32_t>(path.size()) - 1;
    if (last <= 0) return;  // a one-cell path: the robot stands still
    if (forward && index < last) {
        ++index;
        if (index == last) forward = false;
    } else {
        --index;
        forward = index == 0;
    }
}

// Starts a fresh run: a pending move, the statistics and the robots of an earlier one are dropped.
// A negative step limit counts as 0.
void GameBot::Config(const LevelModel& levelModel, int32_t stepLimit) {
    m_levelModel = levelModel.Copy();
    m_movingData = MoveData{};
    m_gameStatsData = GameStatsData{};
    m_stepLimit = std::max(0, stepLimit);
    m_robots.clear();
    for (const auto& bot : m_levelModel.BlockerBots()) {
        Robot robot;
        robot.path = PathBetween(bot.wayPoint0, bot.wayPoint1);
        if (robot.path.empty()) {
            Debugger::Warning("GameBot: a robot's way-points are not on one line; it is left out",
                              SharedSystems::GAME_CORE);
            continue;
        }
        // Robots start at the first cell of their path and take their first step at once.
        robot.Step();
        m_robots.push_back(std::move(robot));
    }
}

// Tests the whole footprint with its lowest x and y at p. The plank's own cells count as free
// because it stays at its old place in the grid while slides are tried: a plank two wide at x = 1
// may be tested at x = 2, which it still covers.
bool GameBot::Fits(const BrickObject& brick, Vector2Int p) const {
    for (int32_t x = p.x; x < p.x + brick.Width(); ++x) {
        for (int32_t y = p.y; y < p.y + brick.Height(); ++y) {
            if (!m_levelModel.IsPositionValid(x, y)) return false;
            auto covering = m_levelModel.Grid().GetObjectAt(x, y);
            if (covering && covering.get() != &brick) return false;
        }
    }
    return true;
}

bool GameBot::RobotAt(Vector2Int rimCell) const {
    return std::any_of(m_robots.begin(), m_robots.end(), [rimCell](const Robot& r) { return r.Current() == rimCell; });
}

// Fills brickEater even when the colour is refused, since SlideFrom needs to know of a shredder
// there before it looks for a robot.
bool GameBot::CanBeEaten(const BrickObject& brickObject, Vector2Int eaterPos, std::shared_ptr<BrickEater>& brickEater) const {
    brickEater = m_levelModel.GetBrickEaterAt(eaterPos.x, eaterPos.y);
    if (!brickEater) return false;
    if (brickObject.IsGolden()) return true;
    return brickEater->Accepts(brickObject.ColorScheme().get());
}

// The position is the plank's lowest x and y, so left and up look one cell before it, while right
// and down must skip its size. A plank three wide at x = 1 has its right neighbour at x = 4.
std::shared_ptr<BrickObject> GameBot::GetLeftNeighbour(const BrickObject&, Vector2Int p) const {
    return m_levelModel.GetBrickAt(p.x - 1, p.y);
}
std::shared_ptr<BrickObject> GameBot::GetRightNeighbour(const BrickObject& brick, Vector2Int p) const {
    return m_levelModel.GetBrickAt(p.x + brick.Width(), p.y);
}
std::shared_ptr<BrickObject> GameBot::GetDownNeighbour(const BrickObject& brick, Vector2Int p) const {
    return m_levelModel.GetBrickAt(p.x, p.y + brick.Height());
}
std::shared_ptr<BrickObject> GameBot::GetUpNeighbour(const BrickObject&, Vector2Int p) const {
    return m_levelModel.GetBrickAt(p.x, p.y - 1);
}

// Expects a unit step along one axis; whatever is not left, right or down is taken as up.
std::shared_ptr<BrickObject> GameBot::NeighbourAhead(const BrickObject& brick, Vector2Int p, Vector2Int dir) const {
    if (dir.x < 0) return GetLeftNeighbour(brick, p);
    if (dir.x > 0) return GetRightNeighbour(brick, p);
    if (dir.y > 0) return GetDownNeighbour(brick, p);
    return GetUpNeighbour(brick, p);
}

GameBot::Slide GameBot::SlideFrom(const BrickObject& brick, Vector2Int p, Vector2Int dir) const {
    Slide slide;
    while (Fits(brick, p + dir)) p = p + dir;
    // The cell just beyond the front: the plank's far end for +x and +y.
    const Vector2Int front = dir.x > 0   ? Vector2Int(p.x + brick.Width(), p.y)
                             : dir.y > 0 ? Vector2Int(p.x, p.y + brick.Height())
                                         : p + dir;
    // The last place that fits, replaced by the rim cell if the plank is shredded. On a free row
    // of cells 0 to 4, a plank two wide going right ends at x = 3, with its front at 5.
    slide.end = p;
    const bool accepted = CanBeEaten(brick, front, slide.eater);
    // The robot is tested first, so it turns back even a plank whose colour the shredder accepts.
    if (slide.eater && RobotAt(front)) {
        slide.robot = true;
    } else if (accepted) {
        slide.end = front;
        slide.shredded = true;
    }
    return slide;
}

// Returns nothing when the plank would end where it began, which includes a bounce that brings it
// back to its start.
std::optional<GameBot::MoveData> GameBot::MoveToward(const std::shared_ptr<BrickObject>& brick, Vector2Int dir) const {
    const Vector2Int start = brick->GridPos();
    Slide slide = SlideFrom(*brick, start, dir);
    MoveData move{brick, slide.end, nullptr, slide.eater, false};
    if (slide.robot) {
        // Bounced: the way back is a slide of its own, and a robot there too stops it for good.
        const Slide back = SlideFrom(*brick, slide.end, -dir);
        move.bounced = true;
        move.movePosition = back.end;
        move.brickEater = back.eater;
        // If the plank cannot move back from the robot, it runs into nothing, so no neighbour is
        // recorded.
        const bool travelled = back.end != slide.end;
        if (!back.shredded && travelled) move.newNeighbourBrick = NeighbourAhead(*brick, back.end, -dir);
    } else if (!slide.shredded) {
        move.newNeighbourBrick = NeighbourAhead(*brick, slide.end, dir);
    }
    if (move.movePosition == start) return std::nullopt;
    return move;
}

std::vector<GameBot::MoveData> GameBot::GetPossibleMoves(const std::shared_ptr<BrickObject>& brickObject) const {
    std::vector<MoveData> moves;
    if (!brickObject) return moves;
    const bool vertical = brickObject->Direction() == BrickObject::DirectionType::Vertical;
    // The order of the two directions matters: PlayStepForward keeps it between equally ranked
    // moves.
    const Vector2Int first = vertical ? Vector2Int(0, 1) : Vector2Int(-1, 0);
    for (Vector2Int dir : {first, -first})
        if (auto move = MoveToward(brickObject, dir)) moves.push_back(std::move(*move));
    return moves;
}

// Returns the chosen plank after a choice, and null after applying a move or when there is nothing
// to choose. The caller has to know which of the two phases it is in.
std::shared_ptr<BrickObject> GameBot::PlayStepForward() {
    if (m_movingData) {
        Apply();
        return nullptr;
    }
    if (StepLimitReached()) return nullptr;
    std::vector<MoveData> candidates;
    for (const auto& brick : m_levelModel.Bricks()) {
        if (brick->IsFrozen() || brick->IsLocked()) continue;
        std::vector<MoveData> moves = GetPossibleMoves(brick);
        auto icebreaker = std::find_if(moves.begin(), moves.end(), [](const MoveData& m) {
            return m.newNeighbourBrick && m.newNeighbourBrick->IsFrozen();
        });
        // A move that runs into a frozen plank replaces this plank's other moves, so thawing wins
        // over its other direction.
        if (icebreaker != moves.end()) moves = {*icebreaker};
        for (auto& move : moves) candidates.push_back(std::move(move));
    }
    // Moves that come up against a shredder rank first, then planks without state flags before key
    // or golden ones. The stable sort leaves ties in level order, so the same level gives the same
    // choice.
    std::stable_sort(candidates.begin(), candidates.end(), [](const MoveData& a, const MoveData& b) {
        const bool ea = a.brickEater != nullptr, eb = b.brickEater != nullptr;
        if (ea != eb) return ea;
        const bool fa = a.brickObject->StateFlags() == 0, fb = b.brickObject->StateFlags() == 0;
        return fa && !fb;
    });
    if (candidates.empty()) return nullptr;
    m_movingData = candidates.front();
    return m_movingData.brickObject;
}

void GameBot::Apply() {
    MoveData move = std::move(m_movingData);
    // Cleared explicitly so that the next PlayStepForward chooses a new move instead of applying
    // this one again.
    m_movingData = MoveData{};
    ++m_gameStatsData.moves;
    move.brickObject->SetGridPos(move.movePosition);
    // A position off the board means that the plank went into a shredder, because SlideFrom puts a
    // shredded plank on the rim cell.
    if (m_levelModel.IsPositionValid(move.movePosition.x, move.movePosition.y)) {
        if (move.newNeighbourBrick && move.newNeighbourBrick->IsFrozen()) {
            ++m_gameStatsData.goodMoves;
            move.newNeighbourBrick->SetFlag(BrickObject::Frozen, false);
        } else {
            ++m_gameStatsData.inBetweenMoves;
        }
    } else {
        ++m_gameStatsData.goodMoves;
        const bool wasKey = move.brickObject->IsKey();
        // Removed before the remaining planks are searched for keys, so the departing key does not
        // count. With two key planks, the locks lift only when the second is shredded.
        m_levelModel.RemoveBrick(move.brickObject.get());
        const auto bricks = m_levelModel.Bricks();
        if (wasKey && std::none_of(bricks.begin(), bricks.end(), [](const auto& b) { return b->IsKey(); }))
            for (const auto& b : bricks) b->SetFlag(BrickObject::Locked, false);
    }
    for (Robot& robot : m_robots) robot.Step();
}

// Each round makes two calls, one to choose and one to apply. It must start with no move pending,
// as after Config; otherwise the first call applies that move, returns null and ends the loop.
bool GameBot::Play() {
    while (!Win()) {
        if (!PlayStepForward()) break;
        PlayStepForward();
    }
    return Win();
}

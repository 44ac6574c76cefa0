/*
 * Keeps a level's grid, its rim of shredder records and its robot list in step with one another.
 * Data flows one way: planks on the grid give each line's pair of rim records their colours, and
 * way-point flags on those records give the robots. So the grid has to change first, then the rim,
 * then the robots, which is the order the constructors and SetGridSize follow. Adding a plank does
 * not refresh the rim; UpdateBrickEatersColor has to run afterwards. Rim records may be shared
 * between copies, so in-place edits show in both levels.
 */
#include "gameplay/level/LevelModel.h"

#include <algorithm>

namespace {

using Colors = std::vector<std::shared_ptr<ColorScheme>>;

// Compares pointers, not colour values, and keeps the order of first appearance, which
// AssignColors relies on. Planks without a colour add nothing.
void AddDistinct(Colors& colors, const std::shared_ptr<ColorScheme>& scheme) {
    if (scheme && std::find(colors.begin(), colors.end(), scheme) == colors.end()) colors.push_back(scheme);
}

}  // namespace

LevelModel::LevelModel(int32_t width, int32_t height) : m_gridModel(width, height) {
    UpdateBrickEaters();
    UpdateBlockerBots();
}

LevelModel::LevelModel(GridModel grid) : m_gridModel(std::move(grid)) {
    UpdateBrickEaters();
    UpdateBlockerBots();
}

std::vector<std::shared_ptr<BrickObject>> LevelModel::Bricks() const {
    std::vector<std::shared_ptr<BrickObject>> bricks;
    bricks.reserve(m_gridModel.GridObjects().size());
    for (const auto& object : m_gridModel.GridObjects())
        if (auto brick = std::dynamic_pointer_cast<BrickObject>(object)) bricks.push_back(std::move(brick));
    return bricks;
}

std::shared_ptr<BrickObject> LevelModel::AddBrick(int32_t x, int32_t y) {
    auto brick = std::make_shared<BrickObject>(1, 1, BrickObject::DirectionType::Horizontal);
    if (!m_gridModel.PlaceObject(x, y, brick)) return nullptr;
    return brick;
}

// Tests the swapped footprint from the same GridPos: a 3 x 1 plank turned vertical is checked as 1
// x 3. The plank itself is not changed.
bool LevelModel::CanChangeDirectionBrick(const GridObject& object, BrickObject::DirectionType direction) const {
    const int32_t larger = std::max(object.Width(), object.Height());
    const int32_t smaller = std::min(object.Width(), object.Height());
    return direction == BrickObject::DirectionType::Vertical ? CanResizeBrick(object, smaller, larger)
                                                             : CanResizeBrick(object, larger, smaller);
}

std::shared_ptr<BrickObject> LevelModel::GetBrickAt(int32_t x, int32_t y) const {
    return std::dynamic_pointer_cast<BrickObject>(m_gridModel.GetObjectAt(x, y));
}

std::shared_ptr<BrickEater> LevelModel::GetBrickEaterAt(int32_t x, int32_t y) const {
    for (const auto& eater : m_brickEaters)
        if (eater && eater->GridPos == engine::Vector2Int(x, y)) return eater;
    return nullptr;
}

void LevelModel::SetGridSize(int32_t width, int32_t height) {
    m_gridModel.SetGridSize(width, height);
    UpdateBrickEaters();
    UpdateBlockerBots();
}

void LevelModel::ClearAll() {
    m_gridModel.ClearAll();
    UpdateBrickEaters();
    UpdateBlockerBots();
}

// The flags must go first, because the robot list is rebuilt from them.
void LevelModel::ClearBlockerBots() {
    for (const auto& eater : m_brickEaters)
        if (eater) eater->IsBlockerWayPoint = false;
    UpdateBlockerBots();
}

// On a 4 x 6 grid, index 5 gives (2, 6), index 8 gives (-1, 0) and index 11 gives (4, 1). The
// parity test holds for rows too, since 2 * width is even.
engine::Vector2Int LevelModel::RimPosition(int32_t width, int32_t height, int32_t index) {
    if (index < 2 * width) return {index / 2, index % 2 == 0 ? -1 : height};
    const int32_t r = (index - 2 * width) / 2;
    return {index % 2 == 0 ? -1 : width, r};
}

bool LevelModel::RimFitsGrid() const {
    const int32_t count = RimCount(Width(), Height());
    if (static_cast<int32_t>(m_brickEaters.size()) != count) return false;
    // A grid of another shape but the same rim length must not keep records at stale cells.
    for (int32_t i = 0; i < count; ++i)
        if (!m_brickEaters[static_cast<size_t>(i)] ||
            m_brickEaters[static_cast<size_t>(i)]->GridPos != RimPosition(Width(), Height(), i))
            return false;
    return true;
}

// A rim that fits keeps its records and their way-point flags; otherwise new records replace them
// all, leaving a copy that shares the old ones untouched.
void LevelModel::UpdateBrickEaters() {
    if (!RimFitsGrid()) {
        const int32_t count = RimCount(Width(), Height());
        m_brickEaters.clear();
        // A negative count cast to size_t would ask for an enormous reserve.
        m_brickEaters.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int32_t i = 0; i < count; ++i)
            m_brickEaters.push_back(std::make_shared<BrickEater>(RimPosition(Width(), Height(), i)));
    }
    UpdateBrickEatersColor();
}

// Three colours share the middle one: Red, Blue, Green gives Red and Blue to even, Blue and Green
// to odd. With no colours, or five and more, both records end up empty.
void LevelModel::AssignColors(BrickEater& even, BrickEater& odd, const Colors& colors) {
    even.ColorSchemes.clear();
    odd.ColorSchemes.clear();
    switch (colors.size()) {
        case 1:
            even.ColorSchemes = {colors[0]};
            odd.ColorSchemes = {colors[0]};
            break;
        case 2:
            even.ColorSchemes = {colors[0], colors[1]};
            odd.ColorSchemes = {colors[0], colors[1]};
            break;
        case 3:
            even.ColorSchemes = {colors[0], colors[1]};
            odd.ColorSchemes = {colors[1], colors[2]};
            break;
        case 4:
            even.ColorSchemes = {colors[0], colors[1]};
            odd.ColorSchemes = {colors[2], colors[3]};
            break;
        default:  // none, or more than a pair of gates can show
            break;
    }
}

void LevelModel::UpdateBrickEatersColor() {
    const int32_t width = Width();
    const int32_t height = Height();
    // The loops below index and dereference records unchecked, so the rim must match the grid
    // exactly.
    if (width < 0 || height < 0 || !RimFitsGrid()) return;
    for (int32_t c = 0; c < width; ++c) {
        Colors colors;
        for (int32_t y = 0; y < height; ++y) {
            auto brick = GetBrickAt(c, y);
            // A plank spanning several cells is met once per cell; AddDistinct counts its colour
            // once.
            if (brick && brick->Direction() == BrickObject::DirectionType::Vertical) AddDistinct(colors, brick->ColorScheme());
        }
        AssignColors(*m_brickEaters[static_cast<size_t>(2 * c)], *m_brickEaters[static_cast<size_t>(2 * c + 1)], colors);
    }
    for (int32_t r = 0; r < height; ++r) {
        Colors colors;
        for (int32_t x = 0; x < width; ++x) {
            auto brick = GetBrickAt(x, r);
            if (brick && brick->Direction() == BrickObject::DirectionType::Horizontal)
                AddDistinct(colors, brick->ColorScheme());
        }
        // With width 4, row 1 starts at entry 10, the record at (-1, 1); entry 11 is (4, 1).
        const size_t even = static_cast<size_t>(2 * (width + r));
        AssignColors(*m_brickEaters[even], *m_brickEaters[even + 1], colors);
    }
}

void LevelModel::UpdateBlockerBots() {
    m_blockerBots.clear();
    const int32_t width = Width();
    const int32_t height = Height();
    const int32_t total = static_cast<int32_t>(m_brickEaters.size());
    // Steps by two to stay on one side, pairing flagged records in order. Flags on rows 1, 4 and 5
    // of the left side give one robot between rows 1 and 4; the unpaired row 5 gives none.
    auto walk = [&](int32_t start, int32_t count) {
        bool pending = false;
        BlockerBot bot;
        for (int32_t k = 0, i = start; k < count && i < total; ++k, i += 2) {
            const auto& eater = m_brickEaters[static_cast<size_t>(i)];
            if (!eater || !eater->IsBlockerWayPoint) continue;
            if (!pending) {
                bot.wayPoint0 = eater->GridPos;
                pending = true;
            } else {
                bot.wayPoint1 = eater->GridPos;
                m_blockerBots.push_back(bot);
                pending = false;
            }
        }
    };
    walk(0, width);
    walk(1, width);
    walk(2 * width, height);
    walk(2 * width + 1, height);
}

LevelModel LevelModel::Copy() const {
    LevelModel copy(m_gridModel.Copy());
    // The copy's fresh rim gives way to the shared records.
    copy.m_brickEaters = m_brickEaters;
    // The constructor derived robots from the fresh rim, so they are derived again from the shared
    // flags.
    copy.UpdateBlockerBots();
    return copy;
}

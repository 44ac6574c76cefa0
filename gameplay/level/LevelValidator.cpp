/*
 * Judges a finished level and the generator palette, stopping at the first broken rule and
 * describing it with the offending position or count. ValidatePlayable goes from the grid size to
 * the planks, then the rim, the colour total and the robots, and later steps lean on earlier ones:
 * the size limit bounds the occupancy table, and the colours noted at planks and shredders are
 * added up only when both were walked. Nothing in the level is changed; the robots are compared
 * with a separately derived model.
 */
#include "gameplay/level/LevelValidator.h"

#include <algorithm>
#include <vector>

namespace {

std::string Cell(engine::Vector2Int c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

// Which rim side a cell lies on: 0 below (y = -1), 1 above (y = height),
// 2 left (x = -1), 3 right (x = width); -1 for corners and every other cell.
int32_t RimSide(engine::Vector2Int c, int32_t width, int32_t height) {
    // A corner is outside both ranges and so falls through to -1. With width 6 and height 8, (3,
    // -1) gives 0 and (6, 7) gives 3, but (6, 8) is in no column and no row and gives -1.
    const bool inColumns = c.x >= 0 && c.x < width;
    const bool inRows = c.y >= 0 && c.y < height;
    if (inColumns && c.y == -1) return 0;
    if (inColumns && c.y == height) return 1;
    if (inRows && c.x == -1) return 2;
    if (inRows && c.x == width) return 3;
    return -1;
}

}  // namespace

std::optional<std::string> LevelValidator::ValidatePlayable(const LevelModel& level) {
    const int32_t width = level.Width();
    const int32_t height = level.Height();
    // Must stay ahead of the table below: it keeps width * height between 1 and 256, so the
    // product can neither overflow nor be negative.
    if (width < 1 || height < 1 || width > kMaxGridSide || height > kMaxGridSide)
        return "the grid is " + std::to_string(width) + " x " + std::to_string(height) + "; each side must be 1 to " +
               std::to_string(kMaxGridSide);

    const auto bricks = level.Bricks();
    if (static_cast<int32_t>(bricks.size()) != level.BrickCount()) return "the grid holds something other than planks";
    if (bricks.empty()) return "the level has no planks";

    // One entry for each cell, row by row, holding the index of the plank that covers it or -1
    // while it is free. At width 5 the cell (2, 3) is entry 3 * 5 + 2 = 17.
    std::vector<int32_t> owner(static_cast<size_t>(width * height), -1);
    std::vector<const ColorScheme*> colors;
    // Colours are told apart by object, not by name or value, so two planks count as one colour
    // when they share the same ColorScheme instance. Null is ignored, which lets golden planks go
    // without a colour.
    auto noteColor = [&colors](const ColorScheme* scheme) {
        if (scheme && std::find(colors.begin(), colors.end(), scheme) == colors.end()) colors.push_back(scheme);
    };
    int32_t locked = 0;
    int32_t keys = 0;
    for (size_t i = 0; i < bricks.size(); ++i) {
        const BrickObject& b = *bricks[i];
        const std::string name = "plank " + std::to_string(i) + " at " + Cell(b.GridPos());
        // Sorting the two sides lets one test serve both orientations: 1 x 3 and 3 x 1 both give
        // short 1 and long 3 and pass, while 2 x 2 fails on the short side and 1 x 4 on the long
        // one.
        const int32_t shortSide = std::min(b.Width(), b.Height());
        const int32_t longSide = std::max(b.Width(), b.Height());
        if (shortSide != 1 || longSide < 1 || longSide > 3)
            return name + " is " + std::to_string(b.Width()) + " x " + std::to_string(b.Height()) +
                   "; planks are 1 to 3 cells long and one cell wide";
        // A plank of 1 x 1 meets neither comparison, so it may have either direction.
        if ((b.Width() > b.Height() && b.Direction() != BrickObject::DirectionType::Horizontal) ||
            (b.Height() > b.Width() && b.Direction() != BrickObject::DirectionType::Vertical))
            return name + " would slide across its length";
        if (!level.IsPositionValid(b.GridPos().x, b.GridPos().y)) return name + " lies outside the grid";
        for (int32_t x = b.GridPos().x; x < b.GridPos().x + b.Width(); ++x) {
            for (int32_t y = b.GridPos().y; y < b.GridPos().y + b.Height(); ++y) {
                // The grid test has to come before the owner lookup, as a cell off the grid would
                // index the wrong entry or run past the table. A horizontal plank of length 3 at x
                // = 4 in a grid 6 wide passes at 4 and 5 and is refused at 6.
                if (!level.IsPositionValid(x, y)) return name + " reaches outside the grid at " + Cell({x, y});
                if (level.Grid().IsBlocked(x, y)) return name + " stands on the blocked cell " + Cell({x, y});
                // Taken by reference: the same entry is first read for an earlier plank and then
                // claimed for this one, so an overlap is found at the first shared cell and names
                // both planks.
                int32_t& cell = owner[static_cast<size_t>(y * width + x)];
                if (cell >= 0)
                    return name + " overlaps plank " + std::to_string(cell) + " at " + Cell({x, y});
                cell = static_cast<int32_t>(i);
            }
        }
        // Masking out the four known flags leaves any other bit that is set. The known flags may
        // be combined freely as far as this line is concerned.
        if ((b.StateFlags() & ~(BrickObject::Frozen | BrickObject::Locked | BrickObject::Key | BrickObject::Golden)) != 0)
            return name + " has unknown state flags " + std::to_string(b.StateFlags());
        if (!b.IsGolden() && !b.ColorScheme()) return name + " has no colour and is not golden";
        // A golden plank that does have a colour counts towards the level's total too.
        noteColor(b.ColorScheme().get());
        if (b.IsLocked()) ++locked;
        if (b.IsKey()) ++keys;
    }
    if (locked > kMaxLockedPlanks)
        return std::to_string(locked) + " planks are locked; a level has at most " + std::to_string(kMaxLockedPlanks);
    if (keys > kMaxKeyPlanks)
        return std::to_string(keys) + " planks carry keys; a level has at most " + std::to_string(kMaxKeyPlanks);
    // One way only: keys without a locked plank are accepted.
    if (locked > 0 && keys == 0) return "a plank is locked but no plank carries a key";

    const auto& rim = level.BrickEaters();
    const int32_t rimCount = LevelModel::RimCount(width, height);
    // Checked before the loop, which indexes rim up to rimCount.
    if (static_cast<int32_t>(rim.size()) != rimCount)
        return "the rim has " + std::to_string(rim.size()) + " shredder records; a " + std::to_string(width) + " x " +
               std::to_string(height) + " grid needs " + std::to_string(rimCount);
    for (int32_t i = 0; i < rimCount; ++i) {
        const BrickEater& eater = *rim[static_cast<size_t>(i)];
        // A record's place in the list decides its cell, so the right set of shredders in another
        // order is refused as well.
        const engine::Vector2Int expected = LevelModel::RimPosition(width, height, i);
        if (eater.GridPos != expected)
            return "shredder record " + std::to_string(i) + " stands at " + Cell(eater.GridPos) + " instead of " +
                   Cell(expected);
        if (static_cast<int32_t>(eater.ColorSchemes.size()) > kMaxColorsPerShredder)
            return "the shredder at " + Cell(eater.GridPos) + " accepts " + std::to_string(eater.ColorSchemes.size()) +
                   " colours; a shredder shows at most " + std::to_string(kMaxColorsPerShredder);
        for (const auto& scheme : eater.ColorSchemes) {
            if (!scheme) return "the shredder at " + Cell(eater.GridPos) + " names a missing colour";
            noteColor(scheme.get());
        }
    }
    // Waits until here because a colour accepted by a shredder counts even if no plank has it.
    // Three plank colours and two further shredder colours make five and break the limit of four.
    if (static_cast<int32_t>(colors.size()) > kMaxColors)
        return "the level uses " + std::to_string(colors.size()) + " colours; a palette has at most " +
               std::to_string(kMaxColors);

    for (const auto& bot : level.BlockerBots()) {
        const std::string name = "the robot between " + Cell(bot.wayPoint0) + " and " + Cell(bot.wayPoint1);
        const int32_t side0 = RimSide(bot.wayPoint0, width, height);
        const int32_t side1 = RimSide(bot.wayPoint1, width, height);
        // This test goes before the comparison of sides, since two corners would both give -1 and
        // look like a match.
        if (side0 < 0 || side1 < 0) return name + " has a way-point that is no rim shredder (corners are none)";
        if (side0 != side1) return name + " has way-points on different sides";
        // From robot to shredder: both ends of a listed robot must be flagged. The comparison with
        // the derived model further down covers the other direction, flagged shredders that no
        // listed robot accounts for.
        for (engine::Vector2Int p : {bot.wayPoint0, bot.wayPoint1}) {
            auto eater = level.GetBrickEaterAt(p.x, p.y);
            if (!eater || !eater->IsBlockerWayPoint)
                return name + " has a way-point at " + Cell(p) + " whose shredder is not marked as one";
        }
    }
    // A scratch model receives the same size and rim and works out its robots from them, so the
    // list stored in the level is checked against the rule that LevelModel itself applies. The
    // size is set before the rim because the number and places of the rim records depend on it.
    LevelModel derived(1, 1);
    derived.SetGridSize(width, height);
    derived.RestoreRim(rim);
    derived.UpdateBlockerBots();
    // The robots themselves are compared, not just how many there are, so the message can show two
    // equal counts when the pairs differ.
    if (derived.BlockerBots() != level.BlockerBots())
        return "the robots listed do not match the way-point shredders (" + std::to_string(level.BlockerBotsCount()) +
               " listed, " + std::to_string(derived.BlockerBotsCount()) + " marked)";
    return std::nullopt;
}

// An empty palette passes. Entries are counted as listed, so a colour named twice takes two
// places, unlike in the level's own colour count.
std::optional<std::string> LevelValidator::ValidateParams(const GameGeneratorParams& params) {
    if (static_cast<int32_t>(params.colorSchemes.size()) > GameGeneratorParams::kMaxPaletteSize)
        return "the generator palette holds " + std::to_string(params.colorSchemes.size()) + " colours; at most " +
               std::to_string(GameGeneratorParams::kMaxPaletteSize);
    for (const auto& scheme : params.colorSchemes)
        if (!scheme) return "the generator palette names a missing colour";
    return std::nullopt;
}

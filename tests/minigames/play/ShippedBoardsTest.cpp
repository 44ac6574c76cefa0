/*
 * Loads the dots and merge boards that ship with the game and checks that they can be played. For
 * dots, a plain exhaustive search built on the chaining rule decides whether a move exists, and
 * both IsThereAMove and the path finder must agree with it on the written start and on 300 dealt
 * boards. For merge boards, the goal and each piece must be in the catalogue, and the start must
 * offer a merge.
 */
#include <gtest/gtest.h>

#include <random>

#include "minigames/dots/DotRules.h"
#include "minigames/play/DotsGame.h"
#include "minigames/play/MergeGame.h"

using namespace DotRules;

namespace {

// Whether a chain of at least min dots can be drawn anywhere, by the chaining rule itself.
bool AnyChainFrom(const DotBoard& b, std::vector<Cell>& chain, int32_t min) {
    // Stopping at min keeps the search shallow: with min 3 it never looks for a fourth dot. The
    // chain must hold its starting cell already, since the next line reads its last entry.
    if (static_cast<int32_t>(chain.size()) >= min) return true;
    const Cell at = chain.back();
    for (const Cell& d : Directions()) {
        const Cell n{at.x + d.x, at.y + d.y};
        if (SelectStep(b, chain, n) != ChainStep::Append) continue;
        chain.push_back(n);
        const bool found = AnyChainFrom(b, chain, min);
        // Undone before the result is looked at, so the caller gets its chain back unchanged
        // whether or not a longer one was found.
        chain.pop_back();
        if (found) return true;
    }
    return false;
}

bool AnyChain(const DotBoard& b, int32_t min) {
    for (int32_t x = 0; x < b.width; ++x) {
        for (int32_t y = 0; y < b.height; ++y) {
            std::vector<Cell> chain{{x, y}};
            if (AnyChainFrom(b, chain, min)) return true;
        }
    }
    return false;
}

bool FinderFindsOne(const DotBoard& b, int32_t min) {
    // One search object is used for every starting cell, so its paths gather over the whole board
    // and one path from anywhere is enough.
    PathSearch search;
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) FindPathsFrom(b, {x, y}, min, search);
    return !search.paths.empty();
}

}  // namespace

TEST(ShippedBoardsTest, EveryDotsBoardLoadsAndTheFinderFindsAMoveWheneverOneExists) {
    const DotsContent content = DotsContent::Load();
    ASSERT_GE(content.boards.size(), 3u);
    ASSERT_TRUE(content.tuning);
    const int32_t min = content.tuning->minSelectedRequirement;
    for (const DotsBoard& board : content.boards) {
        SCOPED_TRACE(board.name);
        ASSERT_GE(board.kinds.size(), 2u);
        // Must stop the test on a missing kind, because cellOf below dereferences the result of
        // Kind without checking it.
        for (char letter : board.kinds) ASSERT_TRUE(content.Kind(letter)) << letter;
        EXPECT_GT(board.moves, 0);
        EXPECT_GT(board.target, 0);
        auto cellOf = [&](char letter) {
            DotCell cell;
            cell.colour = content.Kind(letter)->color;
            // The kind number is the letter's place in the board's own list: in a list "RGB", G
            // would get 1.
            cell.kind = static_cast<int32_t>(board.kinds.find(letter));
            cell.wild = content.Kind(letter)->wildCard;
            return cell;
        };
        if (!board.start.empty()) {
            ASSERT_EQ(board.start.size(), static_cast<size_t>(board.rows));
            DotBoard start(board.columns, board.rows);
            for (int32_t r = 0; r < board.rows; ++r) {
                ASSERT_EQ(board.start[static_cast<size_t>(r)].size(), static_cast<size_t>(board.columns));
                // The text lists the row with the highest y first. With 5 rows, text row 0 goes to
                // y 4 and text row 4 to y 0.
                for (int32_t c = 0; c < board.columns; ++c)
                    start.At({c, board.rows - 1 - r}) = cellOf(board.start[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            }
            EXPECT_TRUE(AnyChain(start, min));
            EXPECT_TRUE(IsThereAMove(start, true));
            EXPECT_TRUE(FinderFindsOne(start, min));
        }
        // Boards dealt from the board's kinds, as refills and shuffles deal them.
        std::mt19937 random(static_cast<uint32_t>(board.seed));
        int32_t stuck = 0;
        for (int trial = 0; trial < 300; ++trial) {
            DotBoard dealt(board.columns, board.rows);
            for (DotCell& cell : dealt.cells) cell = cellOf(board.kinds[random() % board.kinds.size()]);
            const bool exists = AnyChain(dealt, min);
            stuck += !exists;
            // Compared for equality, so a move that is missed and a move that is made up both
            // fail.
            EXPECT_EQ(IsThereAMove(dealt, true), exists) << "trial " << trial;
            EXPECT_EQ(FinderFindsOne(dealt, min), exists) << "trial " << trial;
        }
        // At most 29 of the 300 dealt boards, just under a tenth, may have no move.
        EXPECT_LT(stuck, 30) << "boards without a move should be rare";
    }
}

TEST(ShippedBoardsTest, EveryMergeBoardLoadsWithItsGoalInTheCatalogue) {
    const MergeContent content = MergeContent::Load();
    ASSERT_GE(content.boards.size(), 3u);
    ASSERT_GE(content.levels.size(), 2u);
    for (const MergeBoard& board : content.boards) {
        SCOPED_TRACE(board.name);
        EXPECT_TRUE(content.Level(board.goal));
        ASSERT_EQ(board.start.size(), static_cast<size_t>(board.rows));
        std::vector<std::optional<MergeRules::Piece>> pieces;
        for (const std::string& row : board.start) {
            ASSERT_EQ(row.size(), static_cast<size_t>(board.columns));
            for (char ch : row) {
                if (ch == '.') {
                    pieces.push_back(std::nullopt);
                    continue;
                }
                ASSERT_TRUE(content.Level(ch - '0')) << ch;
                // A digit is its level, so '3' becomes level 3. The check after the loop passes
                // false and therefore compares levels only.
                pieces.push_back(MergeRules::Piece{"", ch - '0'});
            }
        }
        EXPECT_TRUE(MergeRules::AnyMergeLeft(pieces, false)) << "a first merge is there";
    }
}

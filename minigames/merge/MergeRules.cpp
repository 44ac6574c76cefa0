/*
 * Answers merge questions from plain values, with no grid or scene objects and no stored state;
 * the drop rule and the search for remaining merges share one test of whether two pieces fit.
 */
#include "minigames/merge/MergeRules.h"

#include <algorithm>
#include <numeric>

namespace MergeRules {

namespace {
bool Mergeable(const Piece& a, const Piece& b, bool sameKind) {
    return a.level == b.level && (!sameKind || a.clientId == b.clientId);
}
}  // namespace

Drop DropOnto(const std::optional<Piece>& target, const Piece& inHand, bool sameKind) {
    if (!target) return Drop::Move;
    return Mergeable(*target, inHand, sameKind) ? Drop::Merge : Drop::Back;
}

bool Highlights(const std::optional<Piece>& target, const Piece& inHand) {
    // Level is not compared, so a lit slot can still refuse: with the same id, level 2 over level
    // 3 lights up, yet DropOnto returns Back.
    return !target || target->clientId == inHand.clientId;
}

std::optional<size_t> NextIndex(const std::vector<int32_t>& levels, int32_t level) {
    std::vector<size_t> order(levels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices, so the result still points into the caller's list: levels {3, 1, 2, 2} give
    // the order 1, 2, 3, 0, and for level 1 the answer is index 2.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return levels[a] < levels[b]; });
    for (size_t i : order)
        if (levels[i] > level) return i;
    return std::nullopt;
}

bool AnyMergeLeft(const std::vector<std::optional<Piece>>& board, bool sameKind) {
    for (size_t i = 0; i < board.size(); ++i)
        for (size_t j = i + 1; j < board.size(); ++j)
            if (board[i] && board[j] && Mergeable(*board[i], *board[j], sameKind)) return true;
    return false;
}

}  // namespace MergeRules

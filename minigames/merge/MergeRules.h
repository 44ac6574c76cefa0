#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The merge rules as plain functions: what a drop does, which slots light up,
// what a merge makes, and whether any merge is left on a board.
namespace MergeRules {

struct Piece {
    std::string clientId;
    int32_t level = 0;
};

enum class Drop { Move, Merge, Back };

// sameKind: pieces must share the client id as well as the level to merge (the item variant).
Drop DropOnto(const std::optional<Piece>& target, const Piece& inHand, bool sameKind);
// The slot under a dragged piece lights up when it is empty or holds the same client id.
bool Highlights(const std::optional<Piece>& target, const Piece& inHand);
// The catalogue entry a merge of `level` makes: the first entry, in level order (catalogue order among
// equal levels), above `level`; none when nothing is higher (the merge keeps the level).
std::optional<size_t> NextIndex(const std::vector<int32_t>& catalogueLevels, int32_t level);
// Two pieces on the board could merge (cells without a piece are none).
bool AnyMergeLeft(const std::vector<std::optional<Piece>>& board, bool sameKind);

}  // namespace MergeRules

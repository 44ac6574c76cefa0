#pragma once

// The tutorial ids. A booster stage's id names its booster ("axe", "saw") so
// that booster's remote switch applies to it.
namespace FTUEIds {

inline constexpr const char* FTUE_HOW_TO_PLAY = "FTUE.how_to_play";
inline constexpr const char* FTUE_BLOCKER_ROBOT = "FTUE.blocker_robot";
inline constexpr const char* FTUE_MOVES = "FTUE.moves";
inline constexpr const char* FTUE_BOOSTER_AXE = "FTUE.booster_axe";
inline constexpr const char* FTUE_BOOSTER_CHAINSAW = "FTUE.booster_chainsaw";
inline constexpr const char* FTUE_CHAIN_N_LOCK = "FTUE.chain_n_lock";
inline constexpr const char* FTUE_FROZEN_PLANK = "FTUE.frozen_plank";

}  // namespace FTUEIds

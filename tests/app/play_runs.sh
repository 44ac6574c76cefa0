#!/usr/bin/env bash
# Scripted play (--input) on the two play levels: a stored solution wins both
# levels in one run, passing through the first tutorial stages (each once),
# the level index survives a restart, and a wrong sequence runs out of moves
# into the game-over pop-up.
set -euo pipefail
program="$1"
source_content="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

"$here/play/make_content.sh" "$source_content" "$work/content"
run() {  # data-dir frames script
    "$program" --headless --offline --dev-log --content-dir "$work/content" --data-dir "$1" --frames "$2" --input "$3"
}
expect() {  # log text
    grep -q -- "$2" "$1" || { echo "missing in the log: $2" >&2; grep "GAME_CORE" "$1" | tail -40 >&2; exit 1; }
}
refuse() {  # log text
    if grep -q -- "$2" "$1"; then echo "unexpected in the log: $2" >&2; exit 1; fi
}

# One run: both levels from the start screen to their wins.
run "$work/win" 2400 "$here/play/solve_two_levels.txt"
log="$work/win/quibbet_log.txt"
expect "$log" "Level start: 1"
expect "$log" "Swipe: horizontal -1 at 0,3"
expect "$log" "Plank cleared: 0 left"
expect "$log" "Level won: 1"
expect "$log" "Level start: 2"
expect "$log" "Swipe: vertical -1 at 4,3"
expect "$log" "Level won: 2"
refuse "$log" "Game over: "
expect "$log" "Tutorial completed: FTUE.how_to_play"
expect "$log" "Tutorial started: FTUE.moves"
expect "$log" "Tutorial completed: FTUE.moves"
[ "$(grep -c "Tutorial started: " "$log")" -eq 2 ] || { echo "expected 2 tutorial stages" >&2; exit 1; }
[ "$(grep -c "Plank cleared: " "$log")" -eq 9 ] || { echo "expected 9 planks cleared" >&2; exit 1; }
# The funnel reaches the development log with its data packets, and no NaN.
expect "$log" 'Debug analytic: game_start .*very_long_string.*level_geometry'
expect "$log" 'Debug analytic: move .*"generic_string_0":"shred"'
expect "$log" 'Debug analytic: game_won .*level_progress\\":1,'
refuse "$log" 'NaN'
refuse "$log" 'level_progress\\":null'

# A restart on the same data: Play starts the level after the two won ones.
printf '700 0 down 360 154\n702 0 up 360 154\n' > "$work/play.txt"
run "$work/win" 900 "$work/play.txt"
expect "$log" "Level start: 3"
refuse "$log" "Level start: 1"
# Both stages ran once: the restart shows neither again.
[ "$(grep -c "Tutorial started: " "$log")" -eq 0 ] || { echo "a tutorial ran again" >&2; exit 1; }

# A wasted move on level 1: the last move leaves a plank on the board.
run "$work/lose" 1400 "$here/play/lose_level_one.txt"
log="$work/lose/quibbet_log.txt"
expect "$log" "Swipe: vertical +1 at 0,1"
expect "$log" "Moves left: 0"
expect "$log" "Game over: out_of_moves"
expect "$log" "pop-up shown: PopUpGameOver"
expect "$log" 'Debug analytic: bnf_game_loss_pop_up .*out_of_moves'
refuse "$log" "Level won: "
echo "play runs: ok"

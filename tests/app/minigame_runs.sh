#!/usr/bin/env bash
# Scripted play of the grid mini-games (--minigame dots|merge with --input): the
# game's own lines come in order, from the first round through its end to the next round.
# The scripts come from tests/app/minigames/*.plan (make_script.py turns cells into pixels).
set -euo pipefail
program="$1"
content="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

run() {  # game data-dir frames script
    "$program" --headless --offline --dev-log --content-dir "$content" --minigame "$1" --data-dir "$2" --frames "$3" \
        --input "$4"
}
lines() {  # log prefix: the game's own lines, in the order they came
    grep -oE "GAME_CORE :: $2: .*$" "$1" | sed 's/^GAME_CORE :: //' || true
}
in_order() {  # log prefix text...: the lines appear in this order among the game's lines
    local log="$1" prefix="$2" missing
    shift 2
    printf '%s\n' "$@" > "$work/expected"
    missing="$(lines "$log" "$prefix" | awk -v want="$work/expected" '
        BEGIN { i = 0; n = 0; while ((getline line < want) > 0) w[n++] = line }
        i < n && $0 == w[i] { i++ }
        END { if (i < n) print w[i] }')"
    if [ -n "$missing" ]; then
        echo "missing in the log, or out of order: $missing" >&2
        lines "$log" "$prefix" >&2
        exit 1
    fi
}

# Dots: a column power-up is made and fired, a short chain is dropped, the moves run out, the next board starts.
run dots "$work/dots" 1900 "$here/minigames/dots.txt"
log="$work/dots/quibbet_log.txt"
in_order "$log" Dots \
    "Dots: round 1 on Warm-up (6x7), 4 moves, target 17" \
    "Dots: column power-up made at 4,1" \
    "Dots: chain of 6 popped, moves left 3" \
    "Dots: turn over, score 5, board GRYRRG/BYGBYB/YGBYGY/GBYGBG/BYGRRB/YGBGRY/GGBBrY" \
    "Dots: chain of 3 popped, moves left 2" \
    "Dots: column power-up fired at 4,0" \
    "Dots: turn over, score 13, board GRYRGG/BYGBYB/YGBYRY/GBYGGG/BYGRGB/YGBGRY/GGBBBY" \
    "Dots: chain of 2 dropped" \
    "Dots: chain of 3 popped, moves left 1" \
    "Dots: chain of 3 popped, moves left 0" \
    "Dots: round over on Warm-up, score 19 of 17, won" \
    "Dots: round 2 on Orchard (6x7), 15 moves, target 70"

# Merge: two merges, a piece carried off the board comes back, a merge and a move, the goal, the next grove.
run merge "$work/merge" 1500 "$here/minigames/merge.txt"
log="$work/merge/quibbet_log.txt"
in_order "$log" Merge \
    "Merge: round 1 on First Grove (5x5), goal Bush (level 4)" \
    "Merge: Sprout (level 2) made at 1,0, score 4" \
    "Merge: Sapling (level 3) made at 2,0, score 12" \
    "Merge: the piece went back" \
    "Merge: Sprout (level 2) made at 0,4, score 16" \
    "Merge: level 2 moved from 0,4 to 1,4" \
    "Merge: Bush (level 4) made at 3,0, score 32" \
    "Merge: round over on First Grove, score 32, won" \
    "Merge: round 2 on Birch Wood (5x6), goal Maple (level 6)"
grep -q "dragged element data level = 3 | next data = 4" "$log" || { echo "the merge's own line is missing" >&2; exit 1; }
echo "mini-game runs: ok"

#!/usr/bin/env bash
# Scripted play (--input) on the shipped first levels, from the home screen:
# a stored solution wins levels 1 to 3 in one run, passing through their
# tutorial stages (each once) and each level-complete screen, and goes Home
# from the third; no text of the run is missing from the shipped table; the
# level index survives a restart; a wrong sequence on level 2 runs out of
# moves into the game-over pop-up. The same script drives the window too
# (under a virtual X screen, when xvfb-run is there).
# The scripts come from tests/app/play/*.plan (see regenerate.sh there).
set -euo pipefail
program="$1"
content="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

run() {  # data-dir frames script
    "$program" --headless --offline --dev-log --content-dir "$content" --data-dir "$1" --frames "$2" --input "$3"
}
fail() {  # log message
    echo "$2" >&2
    grep "GAME_CORE" "$1" | grep -v "Plank at" | tail -40 >&2
    exit 1
}
expect() {  # log text
    grep -q -- "$2" "$1" || fail "$1" "missing in the log: $2"
}
refuse() {  # log text
    if grep -q -- "$2" "$1"; then fail "$1" "unexpected in the log: $2"; fi
}
count() {  # log text expected-count: the game's own lines that start so
    local n
    n="$(grep -c -- "GAME_CORE :: $2" "$1" || true)"
    [ "$n" -eq "$3" ] || fail "$1" "expected $3 of \"$2\" in the log, found $n"
}
# The game's own lines, in the order they came (other services may log between them).
flow() {  # log
    grep -oE "GAME_CORE :: (Level start: [0-9]+|Swipe: [a-z]+ [-+]1 at [0-9]+,[0-9]+|Plank cleared: [0-9]+ left|Moves left: [0-9]+|Level won: [0-9]+|Game over: [a-z_]+|Reward paid: [a-z_0-9]+: [0-9]+ [a-z_]+|Screen shown: [a-z_]+)$" "$1" |
        sed 's/^GAME_CORE :: //'
}
in_order() {  # log text...: the lines appear in this order among the game's lines
    local log="$1" missing
    shift
    printf '%s\n' "$@" > "$work/expected"
    missing="$(flow "$log" | awk -v want="$work/expected" '
        BEGIN { i = 0; n = 0; while ((getline line < want) > 0) w[n++] = line }
        i < n && $0 == w[i] { i++ }
        END { if (i < n) print w[i] }')"
    [ -z "$missing" ] || fail "$log" "missing in the log, or out of order: $missing"
}

# One run: levels 1 to 3 from the home screen through their level-complete screens, then Home,
# where the locked shop and rooms tabs are tapped.
run "$work/win" 4800 "$here/play/win_first_levels.txt"
log="$work/win/quibbet_log.txt"
in_order "$log" \
    "Screen shown: home_screen" \
    "Level start: 1" "Moves left: 7" \
    "Swipe: horizontal +1 at 1,2" "Plank cleared: 3 left" "Moves left: 6" \
    "Swipe: vertical +1 at 0,2" "Plank cleared: 2 left" "Moves left: 5" \
    "Swipe: vertical +1 at 1,0" "Plank cleared: 1 left" "Moves left: 4" \
    "Swipe: vertical +1 at 2,0" "Plank cleared: 0 left" "Level won: 1" \
    "Reward paid: level_reward_1: 40 coin" \
    "Level start: 2" "Moves left: 9" \
    "Swipe: horizontal -1 at 2,0" "Plank cleared: 5 left" "Moves left: 8" \
    "Swipe: horizontal +1 at 3,0" "Swipe: vertical -1 at 3,1" "Swipe: vertical +1 at 1,3" \
    "Swipe: vertical +1 at 3,3" "Swipe: vertical +1 at 0,2" "Plank cleared: 0 left" "Level won: 2" \
    "Reward paid: level_reward_2: 40 coin" \
    "Level start: 3" "Moves left: 9" \
    "Swipe: vertical -1 at 1,0" "Swipe: vertical +1 at 3,4" "Swipe: vertical +1 at 2,4" \
    "Swipe: horizontal +1 at 1,3" "Swipe: vertical +1 at 0,4" "Swipe: vertical +1 at 3,2" \
    "Plank cleared: 0 left" "Level won: 3" \
    "Reward paid: level_reward_3: 40 coin" \
    "Screen shown: home_screen"
refuse "$log" "Level start: 4"
# The rooms open from level 3: Continue after level 2 shows their unlock pop-up,
# which leads home (nothing to paint yet), where Play starts level 3.
expect "$log" "UI: pop-up shown: PopUpBrushvaleUnlocked"
count "$log" "Screen shown: home_screen" 3
count "$log" "Swipe: " 16
# Each win pays its coins once on the level-complete screen, which leads on.
count "$log" "Reward paid: level_reward_1: " 1
count "$log" "Reward paid: level_reward_2: " 1
count "$log" "Reward paid: level_reward_3: " 1
count "$log" "Reward paid: gift_box_" 0
expect "$log" 'Debug analytic: bnf_level_complete_screen_start'
expect "$log" 'Debug analytic: bnf_level_complete_screen_end'
refuse "$log" "KEY NOT FOUND"
count "$log" "Plank cleared: " 16
refuse "$log" "Game over: "
expect "$log" "Tutorial started: FTUE.how_to_play"
expect "$log" "Tutorial completed: FTUE.how_to_play"
expect "$log" "Tutorial started: FTUE.moves"
expect "$log" "Tutorial completed: FTUE.moves"
count "$log" "Tutorial started: " 2
# The funnel reaches the development log with its data packets, and no NaN.
expect "$log" 'Debug analytic: game_start .*very_long_string.*level_geometry'
expect "$log" 'Debug analytic: move .*"generic_string_0":"shred"'
expect "$log" 'Debug analytic: game_won .*level_progress\\":1,'
# A number written as NaN follows a separator (base64 save data may hold the letters).
refuse "$log" '[:,[][[:space:]]*-\?\(NaN\|nan\)'
refuse "$log" 'level_progress\\":null'

# A restart on the same data: Play starts the level after the three won ones.
printf '760 0 down 360 250\n762 0 up 360 250\n' > "$work/play.txt"
run "$work/win" 1000 "$work/play.txt"
expect "$log" "Level start: 4"
refuse "$log" "Level start: [123]$"
refuse "$log" "Reward paid: "
# Both stages ran once: the restart shows neither again.
count "$log" "Tutorial started: " 0

# Level 1 won, then wasted moves on level 2: the last one leaves planks on the board.
run "$work/lose" 3000 "$here/play/lose_level_two.txt"
log="$work/lose/quibbet_log.txt"
in_order "$log" \
    "Level start: 1" "Level won: 1" "Level start: 2" "Moves left: 9" \
    "Swipe: horizontal -1 at 2,0" "Plank cleared: 5 left" "Moves left: 8" \
    "Swipe: vertical +1 at 3,1" "Moves left: 7" "Swipe: vertical -1 at 3,2" "Moves left: 6" \
    "Moves left: 1" "Swipe: vertical -1 at 3,2" "Moves left: 0" "Game over: out_of_moves"
count "$log" "Plank cleared: " 5
expect "$log" "pop-up shown: PopUpGameOver"
expect "$log" 'Debug analytic: bnf_game_loss_pop_up .*out_of_moves'
refuse "$log" "Level won: 2"

# The same script in a window on a virtual screen of another size: its points
# are scaled to the window and its frames step as headless ones, so every
# gesture lands (not just the first) and level 1 is won as headless.
# (The X libraries and the GL driver keep allocations past exit: a sanitized
# build checks this run for everything but leaks, which the headless runs cover.)
if command -v xvfb-run >/dev/null; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 414x736x24" "$program" --offline --dev-log --content-dir "$content" \
        --data-dir "$work/window" --frames 1500 --input "$here/play/win_first_levels.txt" 2>/dev/null
    log="$work/window/quibbet_log.txt"
    expect "$log" "Window: [0-9.]* frames a second"
    in_order "$log" \
        "Screen shown: home_screen" "Level start: 1" \
        "Swipe: horizontal +1 at 1,2" "Plank cleared: 3 left" "Swipe: vertical +1 at 0,2" "Plank cleared: 2 left" \
        "Swipe: vertical +1 at 1,0" "Plank cleared: 1 left" "Swipe: vertical +1 at 2,0" "Plank cleared: 0 left" \
        "Level won: 1" "Reward paid: level_reward_1: 40 coin"
    count "$log" "Swipe: " 4
    refuse "$log" "KEY NOT FOUND"
else
    echo "no xvfb-run: the window run is left out"
fi
echo "play runs: ok"

#!/usr/bin/env bash
# Remakes the stored pixel scripts from their plans after the board's look,
# the camera or the first levels changed: each level's plank positions come
# from a run on the shipped content that reaches it.
#   tests/app/play/regenerate.sh build/app/timber-tumble content
set -euo pipefail
program="$1"
content="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
win="$here/win_first_levels.plan"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {  # frames script: the run's log in $work/log.txt
    rm -rf "$work/data"
    env -u DISPLAY "$program" --headless --offline --dev-log --content-dir "$content" --data-dir "$work/data" --frames "$1" --input "$2"
    cp "$work/data/quibbet_log.txt" "$work/log.txt"
}
# Level 1 is laid out after the taps that open it; level 2 once level 1 is won.
sed '/^[0-9]* swipe/,$d' "$win" > "$work/start.plan"
"$here/make_script.py" "$work/start.plan" /dev/null > "$work/start.txt"
run 1000 "$work/start.txt"
sed '/^[0-9]* level 2/,$d' "$win" > "$work/level1.plan"
"$here/make_script.py" "$work/level1.plan" "$work/log.txt" > "$work/level1.txt"
run 1900 "$work/level1.txt"
grep -q "Level start: 2" "$work/log.txt" || { echo "level 1 was not won: check $win" >&2; exit 1; }
for plan in "$here"/*.plan; do
    "$here/make_script.py" "$plan" "$work/log.txt" > "${plan%.plan}.txt"
done
echo "scripts remade"

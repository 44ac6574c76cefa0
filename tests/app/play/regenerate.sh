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
# Level 1 is laid out after the taps that open it; each next level once the
# one before is won, by a run of the plan up to it.
sed '/^[0-9]* swipe/,$d' "$win" > "$work/start.plan"
"$here/make_script.py" "$work/start.plan" /dev/null > "$work/start.txt"
run 1000 "$work/start.txt"
for next in 2 3; do
    sed "/^[0-9]* level $next\$/,\$d" "$win" > "$work/upto.plan"
    "$here/make_script.py" "$work/upto.plan" "$work/log.txt" > "$work/upto.txt"
    # Run a little past the frame the plan says the level starts.
    frames="$(awk -v n="$next" '$1 ~ /^[0-9]+$/ && $2 == "level" && $3 == n { print $1 + 200 }' "$win")"
    run "$frames" "$work/upto.txt"
    grep -q "Level start: $next" "$work/log.txt" || { echo "level $((next - 1)) was not won: check $win" >&2; exit 1; }
done
for plan in "$here"/*.plan; do
    "$here/make_script.py" "$plan" "$work/log.txt" > "${plan%.plan}.txt"
done
echo "scripts remade"

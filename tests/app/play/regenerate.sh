#!/usr/bin/env bash
# Remakes the stored pixel scripts from their plans after the board's look or
# camera changed: each level's plank positions come from a run that reaches it.
#   tests/app/play/regenerate.sh build/app/timber-tumble content
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/make_content.sh" "$2" "$work/content"
run() { env -u DISPLAY "$program" --headless --offline --dev-log --content-dir "$work/content" --data-dir "$work/data" --frames "$1" --input "$2"; rm -f "$work/data/previous_quibbet_log.txt"; cp "$work/data/quibbet_log.txt" "$work/log.txt"; rm -rf "$work/data"; }
# Level 1 is laid out after the tap; level 2 once level 1 is won.
grep -E '^[0-9]+ (tap|level 1)' "$here/solve_two_levels.plan" > "$work/tap.plan"
"$here/make_script.py" "$work/tap.plan" /dev/null > "$work/tap.txt"
run 900 "$work/tap.txt"
sed '/^[0-9]* level 2/,$d' "$here/solve_two_levels.plan" > "$work/level1.plan"
"$here/make_script.py" "$work/level1.plan" "$work/log.txt" > "$work/level1.txt"
run 1500 "$work/level1.txt"
for plan in "$here"/*.plan; do
    "$here/make_script.py" "$plan" "$work/log.txt" > "${plan%.plan}.txt"
done
echo "scripts remade"

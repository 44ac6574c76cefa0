#!/usr/bin/env bash
# Two headless runs on one data folder: what the first run saves, the second reads back.
set -euo pipefail
program="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
unset DISPLAY WAYLAND_DISPLAY

"$program" --headless --frames 700 --data-dir "$data" --dev-log --offline
log="$data/quibbet_log.txt"
grep -q "Debug analytic: player_install" "$log"
grep "Debug analytic: app_session" "$log" | grep -q '"app_action_context":"STARTED"'
grep "Debug analytic: app_session" "$log" | grep -q '"app_action_context":"ENDED"'   # on the way out

"$program" --headless --frames 120 --data-dir "$data" --dev-log --offline
log="$data/quibbet_log.txt"
[ -f "$data/previous_quibbet_log.txt" ]
if grep -q "Debug analytic: player_install" "$log"; then
    echo "player_install sent again on the second run" >&2
    exit 1
fi
grep -q "Debug analytic: app_session" "$log"
echo "headless runs: ok"

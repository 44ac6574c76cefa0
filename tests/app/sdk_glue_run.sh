#!/usr/bin/env bash
# A headless run opened from a notification: the opening is reported once, the
# crash log in the data folder gets the log lines, and the location key given
# on the command line is written nowhere.
set -euo pipefail
program="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
unset DISPLAY WAYLAND_DISPLAY
key="9d3c1f0e-5b7a-4e21-8c6d-2a4f0b9e7d13"

"$program" --headless --frames 700 --data-dir "$data" --dev-log --offline \
    --open-notification '{"id":"welcome"}' --location-key "$key"
log="$data/quibbet_log.txt"
[ "$(grep -c 'User opened app using notification, id: welcome' "$log")" -eq 1 ]
[ "$(grep -c 'Debug analytic: game_push_session' "$log")" -eq 1 ]
grep -q 'LOG MESSAGE NOTIFICATIONS :: RequestNotificationPermission - Answered: True' "$data/crash_report.log"
[ -f "$data/scheduled_notifications.txt" ]
if grep -rq "$key" "$data"; then
    echo "the location key was written to the data folder" >&2
    exit 1
fi
echo "sdk glue run: ok"

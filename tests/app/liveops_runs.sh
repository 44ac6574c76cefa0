#!/usr/bin/env bash
# Two headless starts with LiveOps on one data folder: the first reads the
# shipped documents, the second the local copy the first one kept.
set -euo pipefail
program="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
unset DISPLAY WAYLAND_DISPLAY
log="$data/quibbet_log.txt"

fail() { echo "$1" >&2; exit 1; }

# The lines holding each fragment appear in this order.
in_order() {
    local previous=0 fragment line
    for fragment in "$@"; do
        line="$(grep -n -F -- "$fragment" "$log" | head -1 | cut -d: -f1)"
        [ -n "$line" ] || fail "missing: $fragment"
        [ "$line" -gt "$previous" ] || fail "out of order: $fragment"
        previous="$line"
    done
}

# Settings and the loading gate, the same on every start.
settled() {
    grep -q "Game settings: 15 of 15 sections$" "$log" || fail "a settings section is missing"
    grep -q "VLLoadGameSettings GameSettings Loaded." "$log" || fail "the loading gate did not hear the settings"
    if grep -q "VLLoadGameSettings Time for wait has passed." "$log"; then fail "the loading gate timed out"; fi
    in_order "***=> STATUS StaticDataLoaded" "***=> STATUS LocalProfileLoaded" "***=> STATUS DictionariesReady" \
             "Balancy Init Complete: True" "Game settings: 15 of 15 sections" "LiveOps milestone: documents loaded" \
             "***=> STATUS Finished" "USER PROFILE LOADED" "LiveOps milestone: profile data loaded" \
             "LiveOps milestone: everything loaded" "UI: splash completed"
}

"$program" --headless --frames 300 --data-dir "$data" --dev-log
grep -q "LiveOps: documents from the shipped documents" "$log" || fail "the first start did not read the shipped documents"
grep -q "Debug analytic: player_created" "$log" || fail "no player_created on the first start"
settled
[ -f "$data/LiveOps/content.bundle" ] || fail "no local copy was kept"

"$program" --headless --frames 300 --data-dir "$data" --dev-log
grep -q "LiveOps: documents from the local copy" "$log" || fail "the second start did not use the local copy"
if grep -q "Debug analytic: player_created" "$log"; then fail "player_created sent again"; fi
if grep -q "resetting Balancy profile" "$log"; then fail "the profile was reset on a plain second start"; fi
settled
echo "liveops runs: ok"

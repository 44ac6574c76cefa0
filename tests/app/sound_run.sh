#!/usr/bin/env bash
# The program heard through SDL's disk audio driver, so no sound card is
# needed: after the first swipe of level 1 (the plank slides into its
# shredder) the written samples are not silent; in a run whose player first
# turns the sound switch off in the settings, the same stretch is silent.
# Music is off on a first boot, so only the effects can sound.
set -euo pipefail
program="$1"
content="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

frames=1040
rate=44100
# From the stored winning play: Play, the lesson's "Got it!" and the first swipe (frame 960).
awk '$1 < 1000' "$here/play/win_first_levels.txt" > "$work/loud.txt"
# The same, after the settings cog, the sound switch and the pop-up's close button.
{
    printf '%s\n' "650 0 down 80 1207" "652 0 up 80 1207" "695 0 down 527 860" "697 0 up 527 860" \
        "720 0 down 640 997" "722 0 up 640 997"
    cat "$work/loud.txt"
} > "$work/quiet.txt"

run() {  # name
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
        "$program" --headless --sound --offline --dev-log --content-dir "$content" --data-dir "$work/$1" \
        --frames "$frames" --input "$work/$1.txt"
}
run loud & loud=$!
run quiet & quiet=$!
wait "$loud"
wait "$quiet"

fail() { echo "$1" >&2; exit 1; }
for name in loud quiet; do
    log="$work/$name/quibbet_log.txt"
    grep -q "Audio: playing through disk" "$log" || fail "$name: the disk audio device did not open"
    grep -q "GAME_CORE :: Plank cleared: 3 left" "$log" || fail "$name: the first plank was not shredded"
done
grep -q '"Audio SFX"' "$work/quiet/quibbet_log.txt" || fail "quiet: the sound switch was not turned"

# The loudest 16-bit sample of the run's last 1.6 s: the swipe came 80
# frames (1.33 s) before the end, the taps before it well over 2 s before.
# Counted back from the end, as the run's start may take longer on a busy machine.
loudest() {  # file
    local size skip
    size="$(stat -c %s "$1")"
    skip=$((size - rate * 4 * 16 / 10))
    od -An -v -t d2 -j "$skip" "$1" | awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } }
        END { print m + 0 }'
}
[ "$(stat -c %s "$work/loud.raw")" -gt $((rate * 4 * 16)) ] || fail "loud: fewer samples than the run lasted"
loud_peak="$(loudest "$work/loud.raw")"
quiet_peak="$(loudest "$work/quiet.raw")"
echo "loudest sample after the swipe: $loud_peak with sound, $quiet_peak with the sound switch off"
[ "$loud_peak" -gt 1500 ] || fail "the swipe and the shred were not heard"
[ "$quiet_peak" -eq 0 ] || fail "sound was heard with the sound switch off"

#!/usr/bin/env bash
# Measures the window under Xvfb with Mesa's software OpenGL: frames a
# second (the program's own frame-rate log), CPU of the program (its own
# threads and the driver's) and of the X server, and the program's peak
# memory, on the start screen and on the largest shipped level.
#   scripts/measure-window.sh [PROGRAM] [SECONDS]
# LP_NUM_THREADS (llvmpipe's rasteriser threads) defaults to 1; set it to try
# others. SHOTS=DIR keeps a screenshot of each. SCREENS="largest" measures only
# the named ones (start, largest). LOG=1 also prints the program's own
# frame-rate lines of the measured time (frame times, draw calls, share of the
# picture drawn again).
# The largest level is measured with its lesson up: the last lesson it opens
# (the axe) waits for the player, its hand moving.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/app/timber-tumble}"
seconds="${2:-10}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-1}"
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (package xvfb)" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "needs sqlite3" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ticks="$(getconf CLK_TCK)"

cpu_ticks() {  # utime + stime of a process, in clock ticks
    awk '{print $14 + $15}' "/proc/$1/stat"
}

measure() {  # name level-index
    local name="$1" level="$2" data="$work/$1"
    mkdir -p "$data"
    if [ "$level" -gt 0 ]; then
        # An earlier version's level index, which the progress tracker takes over.
        sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);
            INSERT INTO prefs VALUES ('progress_manager_level', 0, $level);"
        # Play on the home screen, then whatever lesson pop-ups the level opens
        # with (pixels of the 720x1280 screen the scripts are written for, y up;
        # the window scales them to its size).
        printf '%s\n' "900 0 down 360 245" "902 0 up 360 245" \
            "1100 0 down 360 368" "1102 0 up 360 368" "1300 0 down 360 368" "1302 0 up 360 368" "1500 0 down 360 368" "1502 0 up 360 368" > "$work/$name.input"
    else
        : > "$work/$name.input"
    fi
    local settle=$((level > 0 ? 32 : 14))
    xvfb-run -a -s "-screen 0 414x736x24" sh -c "
        '$program' --offline --dev-log --data-dir '$data' --input '$work/$name.input' &
        echo \$! > '$work/$name.pid'
        echo \"\$DISPLAY \$XAUTHORITY\" > '$work/$name.display'
        wait" &
    local runner=$!
    local waited=0
    while [ ! -s "$work/$name.pid" ] && [ $waited -lt 50 ]; do sleep 0.1; waited=$((waited + 1)); done
    local pid; pid="$(cat "$work/$name.pid")"
    sleep "$settle"
    read -r display xauth < "$work/$name.display" || true
    local xpid; xpid="$(pgrep -f "^Xvfb ${display} " | head -n 1 || true)"
    local start_log; start_log="$(wc -l < "$data/quibbet_log.txt" 2>/dev/null || echo 0)"
    local p0 x0 p1 x1
    p0="$(cpu_ticks "$pid")"; x0="$( [ -n "$xpid" ] && cpu_ticks "$xpid" || echo 0)"
    sleep "$seconds"
    p1="$(cpu_ticks "$pid")"; x1="$( [ -n "$xpid" ] && cpu_ticks "$xpid" || echo 0)"
    local hwm; hwm="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
    DISPLAY="$display" XAUTHORITY="$xauth" import -window root "${SHOTS:-$work}/$name.png" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    local fps
    fps="$(tail -n +"$((start_log + 1))" "$data/quibbet_log.txt" | grep -o 'Window: [0-9.]* frames a second' |
           awk '{sum += $2; n++} END {if (n) printf "%.1f", sum / n; else print "?"}')"
    if [ -n "${LOG:-}" ]; then
        tail -n +"$((start_log + 1))" "$data/quibbet_log.txt" | grep -o 'Window: [0-9.]* frames a second.*' | sed 's/^/    /' || true
    fi
    awk -v name="$name" -v fps="$fps" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t="$ticks" -v s="$seconds" -v hwm="$hwm" \
        'BEGIN {cpu = 100 * p / t / s; per = (fps > 0) ? 10 * cpu / fps : 0;
                printf "%-8s %6s fps   program %5.1f%% of a core (%.1f ms a frame)   Xvfb %5.1f%%   peak memory %.1f MiB\n",
                name, fps, cpu, per, 100 * x / t / s, hwm / 1024}'
}

echo "LP_NUM_THREADS=$LP_NUM_THREADS, $seconds s each, load average $(cut -d' ' -f1 /proc/loadavg)"
for screen in ${SCREENS:-start largest}; do
    case "$screen" in
        start) measure start 0 ;;
        largest) measure largest 62 ;;
        *) echo "unknown screen $screen (start, largest)" >&2; exit 1 ;;
    esac
done

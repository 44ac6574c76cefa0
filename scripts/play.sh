#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the program (e.g. --headless --frames 600).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" play
build="$("$root/scripts/configure.sh")"
cmake --build "$build" --target timber-tumble
exec "$build/app/timber-tumble" "$@"

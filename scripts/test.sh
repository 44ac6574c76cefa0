#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="$("$root/scripts/configure.sh")"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

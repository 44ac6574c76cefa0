#!/usr/bin/env bash
# Configures a build folder once; later runs only rebuild what changed.
#   configure.sh        the ordinary build, in $TT_BUILD_DIR (default build/)
#   configure.sh asan   AddressSanitizer and UndefinedBehaviorSanitizer, no benchmarks,
#                       in $TT_ASAN_BUILD_DIR (default build-asan/)
# Prints the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
variant="${1:-}"
case "$variant" in
  "")
    build="${TT_BUILD_DIR:-$root/build}"
    options=()
    ;;
  asan)
    build="${TT_ASAN_BUILD_DIR:-$root/build-asan}"
    options=(-DTT_SANITIZE=ON -DTT_BUILD_BENCH=OFF -DTT_TEST_TIMEOUT_SCALE=5)
    ;;
  *)
    echo "usage: $0 [asan]" >&2
    exit 2
    ;;
esac
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
fi
echo "$build"

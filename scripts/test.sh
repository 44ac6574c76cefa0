#!/usr/bin/env bash
# Builds everything and runs every test: once in build/ and once more in
# build-asan/, built with AddressSanitizer and UndefinedBehaviorSanitizer (no
# benchmarks), so a memory fault or undefined behaviour fails the run. Both
# folders are configured once and then rebuilt incrementally.
#
# The sanitized suite runs first; its output goes to build-asan/ctest.log and
# only its failures are shown. The ordinary suite's output comes last, as it is.
# TT_JOBS overrides the parallelism (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="$("$root/scripts/configure.sh")"
asan="$("$root/scripts/configure.sh" asan)"
jobs="${TT_JOBS:-$(nproc)}"

# Both trees at once: each may start a job while the machine's load stays
# below the core count, so neither waits for the other's slow last steps.
cmake --build "$build" -- -j "$jobs" -l "$jobs" &
plain_build=$!
cmake --build "$asan" -- -j "$jobs" -l "$jobs" &
asan_build=$!
status=0
wait "$plain_build" || status=$?
wait "$asan_build" || status=$?
[ "$status" -eq 0 ] || exit "$status"

# Any sanitizer report ends the process that made it with a failure; the
# options reach the programs the tests start too.
asan_options="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
ubsan_options="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
sanitized=0
if ASAN_OPTIONS="$asan_options" UBSAN_OPTIONS="$ubsan_options" \
   ctest --test-dir "$asan" --output-on-failure -j "$jobs" >"$asan/ctest.log" 2>&1; then
  echo "Sanitized suite: $(grep -E 'tests passed' "$asan/ctest.log" | tail -1)"
else
  sanitized=1
  echo "Sanitized suite failed (AddressSanitizer, UndefinedBehaviorSanitizer); the whole log is $asan/ctest.log"
  grep -E -A30 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$asan/ctest.log" | head -300 || true
  grep -E -A12 '\*\*\*(Failed|Timeout|Exception)' "$asan/ctest.log" | head -200 || true
  sed -n '/tests passed/,$p' "$asan/ctest.log"
fi

ctest --test-dir "$build" --output-on-failure -j "$jobs"
exit "$sanitized"

#!/usr/bin/env bash
# Builds everything and runs every test (same environment switches as build.sh);
# arguments go to ctest (-L gtk runs only the tests labelled gtk); KORV_TEST_JOBS
# sets how many run at once (default: one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
build="$root/build"
[ "${KORV_SANITIZE:-0}" = 1 ] && build="$root/build-sanitize"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "${KORV_TEST_JOBS:-$(nproc)}" "$@"

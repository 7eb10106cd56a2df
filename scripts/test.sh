#!/usr/bin/env bash
# Builds everything and runs every test (same environment switches as build.sh);
# arguments go to ctest (-L gtk runs only the tests labelled gtk, -R and -E pick
# by name); KORV_TEST_JOBS sets how many run at once (default: one per processor).
#
# The tests that run the real program against private buses start several
# processes each, and a program starved of the processor answers on its bus
# after the test stopped waiting: run side by side with everything else they
# fail on a busy machine. So they run after the rest, two at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
build="$root/build"
[ "${KORV_SANITIZE:-0}" = 1 ] && build="$root/build-sanitize"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
programs='Program|Scripting(Bus|Caller|Squatter)Test|HeadlessMigration|OneKorvane|LogindRestart'

# ctest keeps only the last -R and the last -E, so the caller's are joined with ours.
options=()
include=''
exclude=''
while [ $# -gt 0 ]; do
  case $1 in
    -R|--tests-regex) include=$2; shift 2 ;;
    -E|--exclude-regex) exclude=$2; shift 2 ;;
    *) options+=("$1"); shift ;;
  esac
done
chosen=("${options[@]}")
[ -n "$include" ] && chosen+=(-R "$include")

status=0
ctest --test-dir "$build" --output-on-failure -j "${KORV_TEST_JOBS:-$(nproc)}" "${chosen[@]}" \
  -E "${exclude:+$exclude|}$programs" || status=$?

# The program tests among the chosen ones, by their full names.
names=$(ctest --test-dir "$build" -N "${chosen[@]}" ${exclude:+-E "$exclude"} |
  sed -n 's/^ *Test *#[0-9]*: //p' | grep -E "$programs" | sed 's/[.]/[.]/g' | paste -sd '|' -) || true
if [ -n "$names" ]; then
  ctest --test-dir "$build" --output-on-failure -j 2 "${options[@]}" -R "^($names)\$" || status=$?
fi
exit $status

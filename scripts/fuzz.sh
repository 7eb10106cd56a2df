#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build-fuzz/) and runs each for SECONDS
# (default 60), as many at once as there are processors. Usage: scripts/fuzz.sh [SECONDS]
# Each target starts from its seed corpus, tests/fuzz/seeds/<target>/ or else
# the property lists in tests/fuzz/corpus/ (never written to), and keeps what
# it finds in build-fuzz/corpus/<target>/. A crash fails the run (once the
# others have had their time) with its input saved in build-fuzz/crashes/; add the input to
# tests/fuzz/corpus/ once it is fixed, so it stays a regression case.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
targets=(xml_property_list binary_property_list user_defaults_load launch_lists previous_version_records
         script_options png_image drive_bookmark mount_table companion_process_list statistics
         sound_decoding desktop_entry resolv_conf)

KORV_FUZZ=1 "$root/scripts/build.sh" "${targets[@]/#/fuzz_}"
build="$root/build-fuzz"
mkdir -p "$build/crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# One fuzzing target a processor: each runs its own process for the whole time.
fuzz_one() {
  local target=$1 log="$build/fuzz-$1.log" seeds
  mkdir -p "$build/corpus/$target"
  seeds=("$root/tests/fuzz/corpus" -dict="$root/tests/fuzz/property_list.dict")
  if [[ -d "$root/tests/fuzz/seeds/$target" ]]; then
    seeds=("$root/tests/fuzz/seeds/$target")
  fi
  if ! "$build/fuzz/fuzz_$target" "$build/corpus/$target" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz: $target failed; its input is in $build/crashes/" >&2
    return 1
  fi
  local runs speed
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz: $target: $runs runs, $speed per second, corpus of $(ls "$build/corpus/$target" | wc -l) inputs" >&2
}
failed=0
running=0
for target in "${targets[@]}"; do
  if (( running >= $(nproc) )); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  echo "fuzz: $target for ${seconds}s" >&2
  fuzz_one "$target" &
  running=$((running + 1))
done
while (( running > 0 )); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"

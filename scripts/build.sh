#!/usr/bin/env bash
# Configures and builds Korvane. Usage: scripts/build.sh [target...]
# KORV_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/; KORV_FUZZ=1 builds the fuzz targets with clang into
# build-fuzz/; KORV_WERROR=1 treats warnings as errors; KORV_LEAN=1 leaves out
# the tests that only draw or measure (labels gtk and soak) and the install
# check, as the sanitizer run in CI does; KORV_LINE_TABLES=1 keeps only line
# tables as debug information (CI: stack traces still name files and lines);
# KORV_UNITY=1 compiles each folder's files in batches of 16 (CI: a whole build
# several times faster; names private to a file must then differ within its folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Let checkouts in other folders reuse each other's compiled objects.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

if [ "${KORV_FUZZ:-0}" = 1 ]; then
  build="$root/build-fuzz"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORV_FUZZ=ON -DKORV_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++)
elif [ "${KORV_SANITIZE:-0}" = 1 ]; then
  build="$root/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DKORV_SANITIZE=ON -DKORV_BENCH=OFF)
else
  build="$root/build"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
[ "${KORV_WERROR:-0}" = 1 ] && flags+=(-DKORV_WERROR=ON)
if [ "${KORV_LINE_TABLES:-0}" = 1 ]; then flags+=(-DKORV_LINE_TABLES=ON); else flags+=(-DKORV_LINE_TABLES=OFF); fi
if [ "${KORV_UNITY:-0}" = 1 ]; then flags+=(-DKORV_UNITY=ON); else flags+=(-DKORV_UNITY=OFF); fi
# Said every time, so that a later full run of the same folder has them all again.
if [ "${KORV_LEAN:-0}" = 1 ]; then flags+=(-DKORV_LEAN=ON); else flags+=(-DKORV_LEAN=OFF); fi

if [ ! -f "$build/build.ninja" ]; then
  echo "build: configuring into $build (the first build compiles everything and takes several minutes)" >&2
fi
cmake -S "$root" -B "$build" -G Ninja "${flags[@]}" >/dev/null
echo "build: compiling ${*:-everything} in $build" >&2
if [ $# -gt 0 ]; then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi

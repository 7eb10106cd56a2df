#!/usr/bin/env bash
# Builds and runs Korvane. Arguments are passed to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" korvane
exec "$root/build/korvane" "$@"

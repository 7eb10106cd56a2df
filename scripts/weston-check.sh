#!/usr/bin/env bash
# The GTK checks on Wayland: starts weston on a virtual X display of its own
# (that backend gives the compositor a seat with a pointer and a keyboard, as a
# desktop has; the headless one has none), drawing in software, on a socket of
# its own in a private runtime folder, runs the GTK test program there (GTK's
# Wayland backend, no X display named) and ends both. By default it runs the
# layout check of every window, pane, sheet, popover, editor and picker in the
# four desktop looks, the dropped pictures, the icon-style pop-up's pictures
# and the hint that asks the compositor to centre the status item's popovers;
# the screenshots go to build/screenshots/*-wayland.png.
#
#   scripts/weston-check.sh [GTEST_FILTER]     # after scripts/build.sh
#   KORV_WESTON_SHOTS=DIR scripts/weston-check.sh   # also the whole screen, as weston draws it, into DIR
#
# Tests that need another client's hands on the pointer (X's XTest: drags,
# typed keys) cannot run on Wayland and are not in the default filter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
filter=${1:-'*LayoutCheck*:ImageWellDrop.*:IconStylePictures.*:PopoverPlacementOnScreen.*Wayland*'}
command -v weston >/dev/null || { echo "weston-check: weston is missing; scripts/setup.sh installs it" >&2; exit 1; }
program=$(find "$build" -maxdepth 2 -type f -name test_gtk -perm -u+x | head -n 1)
[ -n "$program" ] || { echo "weston-check: no test_gtk under $build; build it first" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=wayland-korv-check
xvfb=
weston=
shooter=
stop() {
  for pid in $shooter $weston $xvfb; do kill "$pid" 2>/dev/null || true; done
  for pid in $shooter $weston $xvfb; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap stop EXIT
# Xvfb writes the display number it took to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$runtime/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$runtime/display" ] && break; sleep 0.1; done
[ -s "$runtime/display" ] || { echo "weston-check: Xvfb did not start" >&2; exit 1; }
printf '[shell]\npanel-position=none\nanimation=none\nstartup-animation=none\nclose-animation=none\n[input-method]\npath=\n' \
  >"$runtime/weston.ini"
DISPLAY=:$(head -n 1 "$runtime/display") XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman \
  --width=1280 --height=800 --socket=$socket --idle-time=0 --config="$runtime/weston.ini" \
  ${KORV_WESTON_SHOTS:+--debug} >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston-check: weston did not start:" >&2
  cat "$runtime/weston.log" >&2
  exit 1
fi
if [ -n "${KORV_WESTON_SHOTS:-}" ]; then
  # The debug protocol lends weston-screenshooter the screen: a shot every two seconds.
  mkdir -p "$KORV_WESTON_SHOTS"
  (cd "$KORV_WESTON_SHOTS" && while sleep 2; do
     XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1 || true
   done) &
  shooter=$!
fi
XDG_RUNTIME_DIR=$runtime KORV_TEST_WAYLAND_DISPLAY=$socket "$program" --gtest_filter="$filter"

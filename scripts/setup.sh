#!/usr/bin/env bash
# Installs what Korvane's build and tests need from the distribution's
# packages, when missing. Safe to run again: it does nothing when all is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  libcairo2-dev libfontconfig-dev libfreetype-dev fonts-dejavu-core fonts-cantarell
  libplist-dev tzdata locales
  libgtest-dev libgmock-dev libbenchmark-dev
  libsystemd-dev libsndfile1-dev libpulse-dev libxss-dev libudev-dev libxtst-dev libxrandr-dev libxcb1-dev
  libglib2.0-dev libgtk-3-dev gsettings-desktop-schemas librsvg2-common
  dbus-daemon at-spi2-core python3-dbusmock python3-gi gir1.2-gtk-3.0 pulseaudio pulseaudio-utils xvfb weston faketime libfaketime
  clang libclang-rt-dev
  appstream desktop-file-utils
)
# scripts/package.sh also needs the Debian package tools and the package checker.
if [ "${KORV_PACKAGING:-0}" = 1 ]; then
  packages+=(dpkg-dev file lintian)
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# The typed-time tests read the clock of a 12-hour and a 24-hour locale.
make_locales() {
  local name
  for name in en_US en_GB; do
    if ! locale -a 2>/dev/null | grep -qix "$name.utf8"; then
      $sudo localedef -i "$name" -c -f UTF-8 "$name.UTF-8"
    fi
  done
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  make_locales
  echo "setup: all ${#packages[@]} packages Korvane needs are installed" >&2
  exit 0
fi

echo "setup: installing ${missing[*]} (apt-get, this takes a while)" >&2
# Another install may hold the package lock: wait for it instead of failing.
lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
make_locales

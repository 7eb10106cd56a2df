#!/usr/bin/env bash
# Builds Korvane's Debian package with CPack in build-package/ (installed
# under /usr, binaries stripped, dependencies read from the binaries by
# dpkg-shlibdeps) and checks it with lintian, which must report no error.
# Usage: [KORV_MAINTAINER="Name <address>"] scripts/package.sh   (prints the package's path last)
# KORV_MAINTAINER names the package's maintainer (default: the project's contact).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
KORV_PACKAGING=1 "$root/scripts/setup.sh"
# The same compiler flags as build/, so the compiled objects are shared.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
build="$root/build-package"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DKORV_BENCH=OFF -DKORV_DEBIAN_PACKAGE=ON
       -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)
[ "${KORV_WERROR:-0}" = 1 ] && flags+=(-DKORV_WERROR=ON)
# An earlier run's maintainer is not kept: the default stands unless named again.
if [ -n "${KORV_MAINTAINER:-}" ]; then flags+=("-DKORV_MAINTAINER=$KORV_MAINTAINER"); else flags+=(-UKORV_MAINTAINER); fi
echo "package: configuring into $build" >&2
cmake -S "$root" -B "$build" -G Ninja "${flags[@]}" >/dev/null
echo "package: compiling what is installed" >&2
cmake --build "$build" --target korvane korvane-ctl korvane-login-helper korvane-icon korvane-debian-files
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/*.deb)
echo "package: $deb" >&2
dpkg-deb --info "$deb" | sed -n 's/^ \(Depends\|Recommends\):/package: \1:/p' >&2
echo "package: lintian says:" >&2
lintian --fail-on error --display-info "$deb" >&2
echo "$deb"

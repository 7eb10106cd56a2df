#!/usr/bin/env bash
# Builds Korvane's Debian package with CPack in build-package/ (installed
# under /usr, binaries stripped, dependencies read from the binaries by
# dpkg-shlibdeps), compiled and linked with Debian's hardening flags
# (dpkg-buildflags: stack protector, fortified functions, read-only
# relocations bound at once), and checks it: its programs in lib/korvane with
# those protections (scripts/check-hardening.sh), its unpacked tree as a plain
# installation is checked (cmake/CheckInstall.cmake), and lintian, which must
# report no error.
# Usage: [KORV_MAINTAINER="Name <address>"] scripts/package.sh   (prints the package's path last)
# KORV_MAINTAINER names the package's maintainer (default: the project's contact).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
KORV_PACKAGING=1 "$root/scripts/setup.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
build="$root/build-package"
# Debian's flags with every hardening feature; the build type adds its own
# optimisation and debug information, which these repeat.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(cd "$root" && dpkg-buildflags --get CPPFLAGS) $(cd "$root" && dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DKORV_BENCH=OFF -DKORV_DEBIAN_PACKAGE=ON
       -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags")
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
"$root/scripts/check-hardening.sh" "$deb" >&2
# The installed tree, as the test of a plain installation checks it: unpacked
# into a scratch root, every file the entries name must be in the package.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
cmake -DROOT="$tree" -DPREFIX=/usr -DSOURCE="$root" -DBUILD="$build" -P "$root/cmake/CheckInstall.cmake" >&2
echo "package: lintian says:" >&2
lintian --fail-on error --display-info "$deb" >&2
echo "$deb"

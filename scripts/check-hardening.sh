#!/usr/bin/env bash
# Checks the programs of a built Korvane package: each in the private program
# folder /usr/lib/korvane (korvane-ctl in /usr/bin), and each built with
# Debian's hardening: a stack protector, fortified functions, read-only
# relocations bound at start (relro and now), position independence.
# Usage: scripts/check-hardening.sh PACKAGE.deb   (exit 1 naming what lacks)
set -euo pipefail
deb=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
failed=0
lacks() { echo "check-hardening: $1 lacks $2" >&2; failed=1; }
for program in usr/lib/korvane/korvane usr/lib/korvane/libexec/korvane-login-helper usr/bin/korvane-ctl; do
  file="$tree/$program"
  if [ ! -f "$file" ]; then lacks "the package" "/$program"; continue; fi
  dynamic=$(readelf -dW "$file")
  symbols=$(readelf --dyn-syms -W "$file")
  grep -q 'GNU_RELRO' <(readelf -lW "$file") || lacks "/$program" "read-only relocations (relro)"
  grep -Eq '\(BIND_NOW\)|FLAGS.*\bNOW\b' <<<"$dynamic" || lacks "/$program" "relocations bound at start (now)"
  grep -Eq 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || lacks "/$program" "position independence (PIE)"
  grep -q '__stack_chk_fail' <<<"$symbols" || lacks "/$program" "the stack protector"
  # Fortified, the printf family is always called through its checking
  # variant (other calls only where the size is not known when compiling).
  if grep -Eq ' (printf|fprintf|sprintf|snprintf|vsnprintf|vfprintf)@' <<<"$symbols" ||
     { [ "$program" = usr/lib/korvane/korvane ] && ! grep -Eq ' __[a-z0-9_]+_chk@' <<<"$symbols"; }; then
    lacks "/$program" "fortified functions"
  fi
done
if [ -d "$tree/usr/lib" ] && find "$tree/usr/lib" -mindepth 1 -maxdepth 1 -name '*-linux-gnu*' | grep -q .; then
  lacks "the package" "a private program folder: something is in the multiarch library folder"
fi
[ "$failed" = 0 ] && echo "check-hardening: every program is in place and hardened" >&2
exit "$failed"

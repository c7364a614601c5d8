#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it: the files a program needs are
# in it under /usr, and every package it depends on is a real Debian package (each one, or one
# of its alternatives, is installed here, where the project was built from them).
#
# Usage: check_debian_package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/qnb-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no .deb written"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for f in ./usr/include/quenbit/runtime/quenbit.h ./usr/include/quenbit/runtime/core/core.h \
         ./usr/bin/packtool ./usr/lib/cmake/Quenbit/QuenbitConfig.cmake \
         ./usr/lib/cmake/Quenbit/QuenbitTargets.cmake ./usr/share/doc/quenbit/commands.md; do
  grep -qx "$f" "$work/contents" || fail "$f is not in the package"
done
grep -q '^\./usr/lib/\(.*/\)\?libquenbit\.a$' "$work/contents" || fail "libquenbit.a is not in the package"
grep -q '^\./usr/lib/\(.*/\)\?pkgconfig/quenbit\.pc$' "$work/contents" || fail "quenbit.pc is not in the package"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libsdl2-dev libsdl2-mixer-dev liblzo2-dev libavformat-dev libpng-dev zlib1g-dev; do
  grep -q "\b$needed\b" <<<"$depends" || fail "the package does not depend on $needed"
done
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  found=0
  IFS='|' read -ra alternatives <<<"$group"
  for alternative in "${alternatives[@]}"; do
    name=$(awk '{print $1}' <<<"$alternative")
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" && found=1
  done
  [ $found = 1 ] || fail "no installed package answers the dependency \"${group# }\""
done
echo "Debian package: ok"

#!/usr/bin/env bash
# Builds scripts/deps/smoke against a filled dependency prefix and runs it where the target's
# programs run: under Wine for windows, under node for web. Exits non-zero when a check fails.
# Usage: scripts/deps/smoke.sh windows|web   (after scripts/windows/deps.sh or scripts/web/deps.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
target=${1:-}
cache=${QNB_DEPS_CACHE:-$HOME/.cache/quenbit-deps}
case "$target" in
windows) toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake
         prefix=${QNB_WINDOWS_PREFIX:-$cache/windows}
         prefix_option=-DQNB_WINDOWS_PREFIX=$prefix ;;
web)     toolchain=$root/cmake/toolchains/emscripten-web.cmake
         prefix=${QNB_WEB_PREFIX:-$cache/web}
         prefix_option=-DQNB_WEB_PREFIX=$prefix ;;
*) echo "usage: $0 windows|web" >&2; exit 2 ;;
esac
[ -f "$prefix/share/quenbit-deps/complete" ] ||
  { echo "no complete $target prefix at $prefix: run scripts/$target/deps.sh first" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  [ "$target" = windows ] && wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$target" = windows ]; then
  # A Wine prefix of its own, quiet, with its server started before ctest: otherwise ctest
  # waits for the server on the output pipe it handed down.
  export WINEPREFIX=$work/wine WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot -i >/dev/null 2>&1
else
  export NODE_PATH=/usr/share/nodejs
fi

cmake -S "$root/scripts/deps/smoke" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" $prefix_option >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
nice cmake --build "$work/build" -j2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
ctest --test-dir "$work/build" --verbose --no-tests=error
echo "$target smoke check passed against $prefix"

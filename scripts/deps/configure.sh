#!/usr/bin/env bash
# Configures a cross build folder (Release) with the target's toolchain file against the library
# prefix the dependency cache holds now. The build's pkg-config results name the prefix's real
# folder, which changes whenever the libraries are rebuilt (new versions, changed scripts): a
# folder configured against another prefix is started afresh.
# Usage: scripts/deps/configure.sh windows|web BUILD_FOLDER [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
target=${1:-}; build=${2:-}
[ -n "$build" ] || { echo "usage: $0 windows|web BUILD_FOLDER [cmake options...]" >&2; exit 2; }
shift 2
cache=${QNB_DEPS_CACHE:-$HOME/.cache/quenbit-deps}
case "$target" in
windows) toolchain=mingw-w64-x86_64.cmake
         prefix=$(readlink -f "${QNB_WINDOWS_PREFIX:-$cache/windows}")
         options=() ;;
web)     toolchain=emscripten-web.cmake
         prefix=$(readlink -f "${QNB_WEB_PREFIX:-$cache/web}")
         options=(-DQNB_WEB_PREFIX="$prefix")
         # Emscripten's optimiser passes load acorn from there.
         export NODE_PATH=/usr/share/nodejs ;;
*) echo "usage: $0 windows|web BUILD_FOLDER [cmake options...]" >&2; exit 2 ;;
esac
stamp=$build/.qnb-$target-prefix
if [ -d "$build" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$prefix" ]; then
  echo "the $target libraries changed: configuring $build afresh"
  rm -rf "$build"
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain" \
  -DCMAKE_BUILD_TYPE=Release "${options[@]}" "$@" >/dev/null
echo "$prefix" >"$stamp"

#!/usr/bin/env bash
# Configures a browser build folder with the Emscripten toolchain file against the library
# prefix the cache holds now; a folder configured against another prefix (the libraries were
# rebuilt) is started afresh.
# Usage: scripts/web/configure.sh BUILD_FOLDER [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1; shift
cache=${QNB_DEPS_CACHE:-$HOME/.cache/quenbit-deps}
prefix=$(readlink -f "${QNB_WEB_PREFIX:-$cache/web}")
stamp=$build/.qnb-web-prefix
if [ -d "$build" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$prefix" ]; then
  echo "the browser libraries changed: configuring $build afresh"
  rm -rf "$build"
fi
export NODE_PATH=/usr/share/nodejs
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/emscripten-web.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQNB_WEB_PREFIX="$prefix" "$@" >/dev/null
echo "$prefix" >"$stamp"

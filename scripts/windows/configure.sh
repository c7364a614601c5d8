#!/usr/bin/env bash
# Configures a Windows build folder with the mingw-w64 toolchain file against the library
# prefix the cache holds now. The build's pkg-config results name the prefix's real folder,
# which changes whenever the libraries are rebuilt (new versions, changed scripts): a folder
# configured against another prefix is started afresh.
# Usage: scripts/windows/configure.sh BUILD_FOLDER [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1; shift
cache=${QNB_DEPS_CACHE:-$HOME/.cache/quenbit-deps}
prefix=$(readlink -f "${QNB_WINDOWS_PREFIX:-$cache/windows}")
stamp=$build/.qnb-windows-prefix
if [ -d "$build" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$prefix" ]; then
  echo "the Windows libraries changed: configuring $build afresh"
  rm -rf "$build"
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
echo "$prefix" >"$stamp"

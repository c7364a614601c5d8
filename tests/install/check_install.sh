#!/usr/bin/env bash
# Installs the built runtime into a temporary prefix, then builds the consumer program in a
# folder outside the source tree against that prefix, twice: as a CMake project
# (find_package(Quenbit), Quenbit::quenbit) and with one plain compiler line through
# pkg-config. Both programs run headless and must report what they drew.
#
# Usage: check_install.sh BUILD_DIR CXX_COMPILER [FLAGS]
#   FLAGS: extra compile and link flags for the consumers, e.g. the sanitizer flags a sanitized
#   runtime needs from the program that links it.
set -euo pipefail
build=$1
cxx=$2
extra=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/qnb-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "FAILED: $*" >&2; exit 1; }

echo "== installing into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
for f in include/quenbit/quenbit.h include/quenbit/runtime/quenbit.h include/quenbit/runtime/gfx2d/gfx2d.h lib/libquenbit.a bin/packtool \
         lib/cmake/Quenbit/QuenbitConfig.cmake lib/pkgconfig/quenbit.pc share/doc/quenbit/commands.md; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
"$prefix/bin/packtool" --help | grep -q "usage: packtool create" || fail "installed packtool --help"

# Every header the umbrella header reaches is installed: compile it alone against the prefix,
# in the tree's form (the consumers below use the public form, <quenbit/quenbit.h>).
echo '#include "runtime/quenbit.h"' >"$work/umbrella.cpp"
"$cxx" -std=c++20 -fsyntax-only -I"$prefix/include/quenbit" "$work/umbrella.cpp" || fail "umbrella header from the prefix"

check_run() {
  local program=$1 output
  # The runtime's log goes to TMPDIR: keep it in the scratch folder.
  output=$(TMPDIR=$work QUENBIT_NO_MESSAGE_BOX=1 SDL_AUDIODRIVER=dummy timeout 60 "$program") ||
    fail "$program exited with $? and printed: $output"
  echo "$output"
  grep -q "^consumer ok" <<<"$output" || fail "$program did not report success"
}

echo "== CMake consumer"
cp -r "$here/consumer" "$work/cmake-consumer"
cmake -S "$work/cmake-consumer" -B "$work/cmake-consumer/build" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$extra" -DCMAKE_EXE_LINKER_FLAGS="$extra" >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "configuring the CMake consumer"; }
cmake --build "$work/cmake-consumer/build" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "building the CMake consumer"; }
check_run "$work/cmake-consumer/build/consumer"

echo "== pkg-config consumer"
mkdir "$work/pc-consumer"
cp "$here/consumer/consumer.cpp" "$work/pc-consumer/"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags=$(pkg-config --cflags --libs --static quenbit) || fail "pkg-config quenbit"
echo "$cxx -std=c++20 $extra consumer.cpp -o consumer $flags"
(cd "$work/pc-consumer" && "$cxx" -std=c++20 $extra consumer.cpp -o consumer $flags) || fail "building the pkg-config consumer"
check_run "$work/pc-consumer/consumer"
echo "install and both consumers: ok"

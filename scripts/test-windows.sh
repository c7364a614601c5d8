#!/usr/bin/env bash
# Sets up everything for Windows and runs its tests here: the mingw-w64 cross tools, Wine and
# the libraries (scripts/windows/deps.sh, cached after the first run), then the runtime, the
# tools, the tests and the disk built for 64-bit Windows into build-windows/, the test suite
# run under Wine on a virtual display, and the music disk under Wine driven from the Linux
# side with xdotool (a Linux test program reads its window back).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/windows/deps.sh
bash scripts/install-deps.sh
source scripts/windows/wine-session.sh

export QUENBIT_NO_MESSAGE_BOX=1
jobs=$(nproc)
status=0

# The Linux side first: the disk's test album and media come from the generator built for this
# machine (its bytes are the same on every system), and the Linux test program drives the disk.
echo "== building the Linux tools and end-to-end tests (build)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target test_app mediagen

echo "== building build-windows"
bash scripts/deps/configure.sh windows build-windows -DQNB_HOST_MEDIAGEN="$root/build/tools/mediagen/mediagen"
# Parts of the build run Windows tools (packtool) through Wine: in a prefix of their own.
(wine_session_start && cmake --build build-windows -j"$jobs")

echo "== testing build-windows under Wine"
# A Wine process now and then ends before the test starts (0.00 s, no output, seen about once in
# 600 runs): such a test runs once more; a test that fails twice fails the suite.
bash scripts/windows/ctest-wine.sh build-windows --output-on-failure -j"$jobs" --repeat until-pass:2 || status=1

# The disk under Wine, as a user meets it: the Linux end-to-end harness starts musicdisk.exe
# through Wine, each session in a prefix of its own, presses keys on its window and reads the
# window back.
echo "== the music disk under Wine"
bash scripts/with-display.sh env QNB_WINDOWS_MUSICDISK="$root/build-windows/app/musicdisk.exe" \
  build/tests/test_app --gtest_filter='MusicDiskUnderWine.*' --gtest_brief=1 || status=1
exit $status

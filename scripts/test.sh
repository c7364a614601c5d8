#!/usr/bin/env bash
# Sets up everything and runs every test: once in a plain build (gcc) and once built with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the fuzz targets' smoke runs).
# Window tests get a virtual display when DISPLAY is unset; audio tests use SDL's dummy driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

export QUENBIT_NO_MESSAGE_BOX=1
jobs=$(nproc)
status=0

run_suite() {
  local dir=$1; shift
  echo "== building $dir"
  bash scripts/build.sh "$dir" "$@"
  echo "== testing $dir"
  bash scripts/with-display.sh ctest --test-dir "$dir" --output-on-failure -j"$jobs" || status=1
}

run_suite build -DQNB_BUILD_BENCH=ON
# The sanitized tree is built with clang so that it also holds the fuzz targets, each of which
# gets a short smoke run on its seed corpus (label "fuzz"; long runs: scripts/fuzz.sh). Leaks
# fail it; the suppressions name only system libraries, each with the reason. The leak checker
# does not follow the dynamic thread-local blocks it sees handed out: once the OpenGL driver is
# unloaded, their stale entries crash its scan of the main thread (the blocks themselves are
# heap memory reachable from the thread, so they are still looked through).
ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan_suppressions.txt:print_suppressions=0 \
  run_suite build-sanitize -DQNB_SANITIZE=ON -DQNB_BUILD_BENCH=OFF -DQNB_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
exit $status

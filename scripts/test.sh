#!/usr/bin/env bash
# Sets up everything and runs every test: once in a plain build and once built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Window tests get a virtual display when
# DISPLAY is unset; audio tests use SDL's dummy driver.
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
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-sanitize -DQNB_SANITIZE=ON -DQNB_BUILD_BENCH=OFF
exit $status

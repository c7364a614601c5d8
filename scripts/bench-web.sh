#!/usr/bin/env bash
# Builds the disk and the browser benchmarks for the browser (as scripts/test-web.sh does) and
# prints their figures from headless Chromium: 3000 sprites against SDL's renderer, the disk's
# first frame and its .wasm's size. Take figures on a quiet machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/web/deps.sh
bash scripts/install-deps.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target mediagen
bash scripts/deps/configure.sh web build-web -DQNB_HOST_MEDIAGEN="$root/build/tools/mediagen/mediagen"
NODE_PATH=/usr/share/nodejs cmake --build build-web -j"$jobs" --target musicdisk bench_web_sprites
node bench/web/run.mjs build-web

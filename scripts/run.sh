#!/usr/bin/env bash
# Sets up everything, builds and starts the music disk. On a machine without a display it
# runs on a virtual display with silent audio and writes screenshots into a folder it names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh build -DQNB_BUILD_TESTS=OFF -DQNB_BUILD_BENCH=OFF
exec "$root/build/app/musicdisk" "$@"

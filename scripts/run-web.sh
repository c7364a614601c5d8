#!/usr/bin/env bash
# Sets up everything for the browser, builds the music disk as a page and serves it on this
# machine: Emscripten, node and the libraries (scripts/web/deps.sh, cached after the first run),
# the media made by the generator built for this machine, then the page in build-web/app,
# served on 127.0.0.1 until Ctrl+C. Open the address it prints.
# QNB_WEB_PORT picks the port (default 8080; 0: any free one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/web/deps.sh
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== building the media generator for this machine (build)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target mediagen

echo "== building the disk for the browser (build-web)"
bash scripts/deps/configure.sh web build-web -DQNB_HOST_MEDIAGEN="$root/build/tools/mediagen/mediagen"
NODE_PATH=/usr/share/nodejs cmake --build build-web -j"$jobs" --target musicdisk

echo "Open the address below in a browser; Ctrl+C stops the server."
exec node scripts/web/serve.mjs build-web/app "${QNB_WEB_PORT:-8080}" | sed -u 's|/$|/musicdisk.html|'

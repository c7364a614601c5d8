#!/usr/bin/env bash
# Sets up everything for the browser and runs its tests here: Emscripten, node, Chromium and the
# libraries (scripts/web/deps.sh, cached after the first run), the media generator built for
# this machine (build/), the browser build (build-web/) with the disk's page and its test-album
# page, the test suite under node when the build has one, the test programs that need a browser
# (tests/web/programs) and the disk's page, both driven in headless Chromium. Ends non-zero when anything failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/web/deps.sh
bash scripts/install-deps.sh
jobs=$(nproc)
results=()
status=0
# Runs one stage, remembers how it went and how long it took, and carries on either way.
stage() {
  local name=$1; shift
  local start=$SECONDS
  echo "== $name"
  if "$@"; then
    results+=("ok      $name ($((SECONDS - start)) s)")
  else
    results+=("FAILED  $name ($((SECONDS - start)) s)")
    status=1
  fi
}
summary() {
  echo "== summary of the browser build's tests"
  printf '%s\n' "${results[@]}"
}

echo "== the browser tests' packages (tests/web)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

echo "== building the media generator for this machine (build)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target mediagen

echo "== configuring build-web"
bash scripts/deps/configure.sh web build-web -DQNB_HOST_MEDIAGEN="$root/build/tools/mediagen/mediagen"
export NODE_PATH=/usr/share/nodejs
# The pages come first: the browser tests need them even when another part of the build fails.
stage "building the pages" cmake --build build-web -j"$jobs" --target musicdisk musicdisk_test_album web_test_programs
stage "building the rest of build-web" cmake --build build-web -j"$jobs"
built_whole=$status

# The test suite under node, once the build lists tests (and has built them).
if ! ctest --test-dir build-web -N 2>/dev/null | grep -q '^Total Tests: [1-9]'; then
  results+=("skipped ctest in build-web: the browser build lists no tests")
elif [ "$built_whole" -ne 0 ]; then
  results+=("skipped ctest in build-web: build-web did not build whole")
else
  stage "ctest in build-web (node)" ctest --test-dir build-web --output-on-failure -j"$jobs"
fi

stage "test programs in headless Chromium (golden scenes, downloads, kept files)" \
  node tests/web/run_programs.mjs build-web

if [ -f build-web/tests/web/musicdisk_test_album.html ]; then
  stage "the disk's page in headless Chromium" \
    env QNB_WEB_BUILD="$root/build-web" node --test --test-concurrency=1 tests/web/disk.test.mjs
else
  results+=("FAILED  the disk's page in headless Chromium: no test page was built")
  status=1
fi
summary
exit $status

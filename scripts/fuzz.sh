#!/usr/bin/env bash
# Long fuzz runs: builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), writes the seed corpus, and runs every target (or the ones named)
# for a given time each, keeping the grown corpus between runs. Prints executions, corpus size
# and findings per target; exits 1 when any target found something.
#
# Usage: scripts/fuzz.sh [--time SECONDS] [--parallel N] [--build DIR] [--no-build] [TARGET...]
#   --time      seconds per target (default 180)
#   --parallel  targets run at the same time (default 1)
#   --build     build tree (default build-fuzz), configured with -DQNB_SANITIZE=ON -DQNB_FUZZ=ON
#   TARGET      format names such as bmp, png, pack (default: all fuzz_* targets)
# Findings are written to DIR/fuzz-runs/<target>/findings/ (crash-*, timeout-*, oom-*, leak-*);
# reproduce one with: DIR/tests/fuzz/fuzz_<target> FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=180
parallel=1
build=build-fuzz
do_build=1
targets=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --time) seconds=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --no-build) do_build=0; shift ;;
    -h|--help) sed -n 2,13p "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
dir=$root/$build
fuzz_dir=$dir/tests/fuzz

if [[ $do_build == 1 ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQNB_SANITIZE=ON -DQNB_FUZZ=ON >/dev/null
  build_targets=(fuzz_seeds)
  if [[ ${#targets[@]} -eq 0 ]]; then
    for src in "$root"/tests/fuzz/*_fuzz.cpp; do
      name=$(basename "$src" .cpp); build_targets+=("fuzz_${name%_fuzz}")
    done
  else
    for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
  fi
  cmake --build "$dir" -j"$(nproc)" --target "${build_targets[@]}"
fi

if [[ ${#targets[@]} -eq 0 ]]; then
  for src in "$root"/tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp); targets+=("${name%_fuzz}")
  done
fi

"$fuzz_dir/fuzz_seeds" "$fuzz_dir/corpus" >/dev/null
runs=$dir/fuzz-runs
mkdir -p "$runs"
# Each run keeps its own log, so earlier runs' figures stay readable.
stamp=$(date +%Y%m%d-%H%M%S)

run_one() {
  local t=$1 work=$runs/$1
  mkdir -p "$work/corpus" "$work/findings"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$fuzz_dir/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/findings/" \
      "$work/corpus" "$fuzz_dir/corpus/$t" >"$work/log-$stamp.txt" 2>&1 || true
}

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $parallel at a time"
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [[ $running -ge $parallel ]]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

status=0
printf '%-16s %14s %8s %8s %s\n' target executions exec/s corpus findings
for t in "${targets[@]}"; do
  log=$runs/$t/log-$stamp.txt
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corpus=$(find "$runs/$t/corpus" -type f | wc -l)
  findings=$(find "$runs/$t/findings" -type f | wc -l)
  if [[ -z $execs ]]; then
    # A crash stops the run before the final statistics; take the last status line.
    execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  fi
  printf '%-16s %14s %8s %8s %s\n' "$t" "${execs:-?}" "${rate:-?}" "$corpus" "$findings"
  if [[ $findings -gt 0 ]] || grep -q 'ERROR: \(AddressSanitizer\|libFuzzer\)\|runtime error:' "$log"; then
    status=1
    find "$runs/$t/findings" -type f | sed 's/^/    /'
  fi
done
exit $status

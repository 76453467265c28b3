#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a given time.
#   fuzz/run.sh [seconds per target] [target ...]
# Targets: records password text checkers sheet (all when none is named). JOBS
# targets run at once (default 4), each nice'd. The corpus grows in
# build-fuzz/corpus/<target> from the seeds in fuzz/corpus/<target>; a finding
# is left in build-fuzz/findings/<target>/ and makes the script fail.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(records password text checkers sheet)
jobs=${JOBS:-4}
out="$here/build-fuzz"

CC=clang CXX=clang++ cmake -S "$here" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVALUME_FUZZ=ON -DCORVALUME_TESTS=OFF -DCORVALUME_BENCH=OFF >/dev/null
build=()
for t in "${targets[@]}"; do build+=(--target "fuzz_$t"); done
cmake --build "$out" -j "$(nproc)" "${build[@]}"

run_one() {
  local t=$1
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  cp -n "$here/fuzz/corpus/$t/"* "$out/corpus/$t/" 2>/dev/null || true
  # Records up to a whole project (62 kB); texts and stores of a few kB.
  local len=4096
  [ "$t" != records ] || len=62700
  nice -n 10 "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=$len -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/findings/$t/" \
    "$out/corpus/$t" >"$out/fuzz_$t.log" 2>&1
}

declare -A pids
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
  pids[$t]=$!
done
status=0
for t in "${targets[@]}"; do
  if ! wait "${pids[$t]}"; then status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz_$t.log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]*' "$out/fuzz_$t.log" | tail -1 || true)
  findings=$(find "$out/findings/$t" -type f | wc -l)
  echo "fuzz_$t: ${seconds} s, ${runs} executions, ${cov:-cov: ?}, corpus $(ls "$out/corpus/$t" | wc -l), findings ${findings}"
  [ "$findings" -eq 0 ] || status=1
done
exit $status

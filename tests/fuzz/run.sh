#!/usr/bin/env bash
# run.sh -- builds the readers' fuzz targets with clang and libFuzzer and runs each of
# them for a given time, FUZZ_JOBS (default 2) at a time.
#
#   tests/fuzz/run.sh [SECONDS] [TARGET...]     (default 60 seconds, every target)
#
# Each target starts from a copy of its corpus in tests/fuzz/corpus/ and keeps what it
# finds in build-fuzz/corpus/<target>; a crashing input lands in build-fuzz/artifacts/
# and ends that target's run with a failure. Put such an input into the target's corpus
# once the fault is fixed, so the ordinary tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(palette font picture tile map settings checktarget png palettes mapformats bdf convert layerdata tiledjson)
jobs=${FUZZ_JOBS:-2}

out=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTILKA_FUZZ=ON -DTILKA_WINDOW=OFF -DTILKA_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target $(printf 'fuzz-%s ' "${targets[@]}")

mkdir -p "$out/artifacts"
run_one() {
  local t=$1
  mkdir -p "$out/corpus/$t"
  cp -n tests/fuzz/corpus/"$t"/* "$out/corpus/$t/" 2>/dev/null || true
  local rc=0
  "$out/fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t-" "$out/corpus/$t" >"$out/fuzz-$t.log" 2>&1 || rc=$?
  echo "$t: exit $rc, $(grep -E '^stat::number_of_executed_units' "$out/fuzz-$t.log" | awk '{print $2}') runs," \
       "$(grep -E '^stat::average_exec_per_sec' "$out/fuzz-$t.log" | awk '{print $2}') per second" \
       "(log: $out/fuzz-$t.log)"
  return $rc
}

status=0
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status

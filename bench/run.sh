#!/usr/bin/env bash
# Builds the benchmark in Release, runs it, then assembles the generated
# program with the real program under /usr/bin/time -v and reports its wall
# time and maximum resident set size.
#
#   bench/run.sh [benchmark options]     e.g. --benchmark_filter=InMemory
#   TEVRON_BENCH_BUILD=DIR               build folder (default build-bench)
#   TEVRON_BENCH_RUNS=N                  timed runs of the real program (default 5)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TEVRON_BENCH_BUILD:-$root/build-bench}"
runs="${TEVRON_BENCH_RUNS:-5}"

cmake -S "$root" -B "$build" -DTEVRON_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j8 --target tevron tevron_bench

"$build/bench/tevron_bench" "$@"

work="$(mktemp -d /tmp/tevron_bench_run.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build/bench/tevron_bench" --write "$work"

echo
echo "real program: $build/tevron /H /L /B BIG.ASM ($(wc -l <"$work/BIG.ASM") + $(wc -l <"$work/BIGTAB.INC") lines)"
for run in $(seq 1 "$runs"); do
  status=0
  (cd "$work" && /usr/bin/time -v -o "$work/time.txt" "$build/tevron" /H /L /B BIG.ASM >"$work/run.out" 2>"$work/run.err") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "run $run: the program ended with exit code $status" >&2
    tail -n 5 "$work/run.out" >&2
    cat "$work/run.err" >&2
    exit 1
  fi
  wall="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")"
  rss="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")"
  echo "run $run: wall $wall (m:ss), maximum resident set size $rss KiB"
done
grep -a "bajt(ow)" "$work/run.out"
ls -l "$work"/BIG.HEX "$work"/BIG.LST "$work"/BIG.BIN | awk '{print "  " $NF ": " $5 " bytes"}'

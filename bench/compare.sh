#!/usr/bin/env bash
# Builds tevron in Release, generates the three programs (at the limits;
# typical; at the limits with a 64-character comment on every statement line),
# translates them for as31 and for sdas8051 + sdld where those are installed,
# checks that every assembler gives the same code bytes, times them side by
# side in alternating rounds and counts tevron's instructions with callgrind.
#
#   bench/compare.sh [compare.py options]     e.g. --runs 41, --no-callgrind
#   TEVRON_BENCH_BUILD=DIR                    build folder (default build-bench)
#
# The peers are Debian's packages as31 and sdcc; the outputs are compared
# with srec_cat (srecord) and the instructions counted with valgrind.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TEVRON_BENCH_BUILD:-$root/build-bench}"

cmake -S "$root" -B "$build" -DTEVRON_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j8 --target tevron tevron_bench >/dev/null

work="$(mktemp -d /tmp/tevron_compare.XXXXXX)"
trap 'rm -rf "$work"' EXIT
for kind in limits typical commented; do
  "$build/bench/tevron_bench" --write "$work/$kind" "$kind"
done
python3 "$root/bench/compare.py" --tevron "$build/tevron" --work "$work" "$@" || {
  status=$?
  trap - EXIT
  echo "the programs and every assembler's output are kept in $work" >&2
  exit "$status"
}

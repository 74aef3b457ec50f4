#!/usr/bin/env bash
# Builds the benchmark in a release build (build-bench/) and prints its table:
# the viewer's real work on a camera-sized MPO, as ratios to baselines measured
# in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run
jobs=$(nproc)

cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBIX_BENCH=ON
cmake --build "$root/build-bench" -j"$jobs" --target bench_viewer
"$root/build-bench/bench/bench_viewer"

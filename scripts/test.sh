#!/usr/bin/env bash
# Sets up, builds and runs every test of the viewer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBIX_WERROR=ON
cmake --build "$root/build-test" -j"$jobs"
(cd "$root/build-test" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

# The same tests under the sanitizers, then a bounded run of the fuzzer on the
# path a file takes before it is drawn.
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh"

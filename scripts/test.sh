#!/usr/bin/env bash
# Sets up, builds with warnings as errors (build-test/) and runs the CTest
# suite: the unit, window and end-to-end tests, headless. What to run before a
# commit; .ci/run adds the sanitizer builds and the fuzzing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
jobs=$(nproc)

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBIX_WERROR=ON
cmake --build "$root/build-test" -j"$jobs"
(cd "$root/build-test" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

#!/usr/bin/env bash
# Builds the fuzz target in build-fuzz (clang, libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer) and fuzzes the path a file takes before it is
# drawn for a bounded time, starting from the test fixtures, the camera files
# of tests/data and the inputs that once failed. Fails on any crash, leak,
# timeout or out-of-memory; the input is then in build-fuzz/artifacts/ and
# belongs, once fixed, in tests/fuzz-regressions/.
# BIX_FUZZ_SECONDS sets the time (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" fuzz
build="$root/build-fuzz"
seconds=${BIX_FUZZ_SECONDS:-60}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBIX_FUZZ=ON
cmake --build "$build" -j"$(nproc)" --target fuzz_open fuzz_seeds

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/seeds"
"$build/fuzz/fuzz_seeds" "$work/seeds"
for f in "$root"/tests/data/*.mpo "$root"/tests/data/*.jps "$root"/tests/fuzz-regressions/*; do
    [ -f "$f" ] && [ "${f##*/}" != README.md ] && cp "$f" "$work/seeds/"
done

mkdir -p "$build/artifacts"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The JPEG codec and OpenCV warn on nearly every broken input; those lines
# would drown the fuzzer's own, so they are left out of the log.
codec_noise='^(Corrupt JPEG data: |Premature end of JPEG file|Warning: unknown JFIF|Invalid JPEG file structure|Not a JPEG file: |Bogus |Unsupported marker|\[ WARN:)'
set +e
"$build/fuzz/fuzz_open" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=600000 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$work/corpus" "$work/seeds" 2>&1 |
    { grep --line-buffered -E -v "$codec_noise" || true; }
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
    echo "fuzz_open failed (exit $status); the input is in $build/artifacts/" >&2
    exit "$status"
fi

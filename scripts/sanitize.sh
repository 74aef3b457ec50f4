#!/usr/bin/env bash
# Builds the viewer and its tests under the sanitizers and runs them:
#   build-asan  AddressSanitizer + UndefinedBehaviorSanitizer, every test;
#   build-tsan  ThreadSanitizer, the reading and hand-over tests.
# Any report fails the run. Arguments pick the builds ("asan", "tsan"); none
# runs both. Reports from inside the system libraries are suppressed by the
# files in tests/sanitizers, each line with its reason.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
jobs=$(nproc)
supp="$root/tests/sanitizers"
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(asan tsan)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp"

# The tests that run threads of the viewer's own: the reader, the decoding
# workers, the hand-over, and the window under stress (reader and clock).
tsan_targets=(tst_reader tst_splitter tst_loading tst_stereo_decode tst_badfiles tst_stress)
tsan_tests="^($(IFS='|'; echo "${tsan_targets[*]}"))\$"

configure() { # build directory, sanitizer list
    cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DBIX_WERROR=ON -DBIX_SANITIZE="$2"
}

for build in "${builds[@]}"; do
    case "$build" in
    asan)
        configure "$root/build-asan" address,undefined
        cmake --build "$root/build-asan" -j"$jobs"
        (cd "$root/build-asan" && ctest --output-on-failure -j"$jobs")
        ;;
    tsan)
        configure "$root/build-tsan" thread
        cmake --build "$root/build-tsan" -j"$jobs" --target "${tsan_targets[@]}"
        # OpenCV runs its parallel loops on TBB workers and hands them the
        # loop bodies through TBB's uninstrumented atomics, which the thread
        # checker cannot follow: it would report every loop body. Pinned to
        # one processor, TBB starts no workers and OpenCV runs its loops in
        # the calling thread; the viewer's own threads (reader, decoding
        # workers, clock) still run and are checked as ever. One program at a
        # time: on one processor running them side by side gains nothing and
        # makes each take several times as long.
        (cd "$root/build-tsan" && taskset -c 0 ctest --output-on-failure -j1 -R "$tsan_tests")
        ;;
    *)
        echo "unknown build: $build (asan or tsan)" >&2
        exit 2
        ;;
    esac
done

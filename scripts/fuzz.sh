#!/bin/bash
# Builds the Torvex reader's libFuzzer target with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer in a build tree of its own, and runs it for
# a bounded time: the seconds given as the first argument, else
# TORVEX_FUZZ_SECONDS, else 60. Exits non-zero when the fuzzer finds a crash;
# the input that caused it is left in the build tree's fuzz-artifacts folder.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TORVEX_FUZZ_BUILD:-$ROOT/build-fuzz}
SECONDS_TO_RUN=${1:-${TORVEX_FUZZ_SECONDS:-60}}

echo "== $BUILD: configure and build the fuzz target"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTORVEX_FUZZ=ON -DTORVEX_SANITIZE=ON -DTORVEX_TESTS=ON -DTORVEX_BENCH=OFF
cmake --build "$BUILD" --target torvexread_fuzz -j "$(nproc)"

# The corpus grows in the build tree; the checked-in files only seed it.
CORPUS=$BUILD/fuzz-corpus
ARTIFACTS=$BUILD/fuzz-artifacts
mkdir -p "$CORPUS" "$ARTIFACTS"

LOG=$BUILD/fuzz.log
echo "== fuzzing the Torvex reader for ${SECONDS_TO_RUN}s (progress in $LOG)"
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
"$BUILD/tests/fuzz/torvexread_fuzz" \
    -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$ROOT/tests/fuzz/torvex.dict" -artifact_prefix="$ARTIFACTS/" \
    "$CORPUS" "$ROOT/tests/fuzz/seeds" "$ROOT/tests/data" >"$LOG" 2>&1 || status=$?
if [[ $status -ne 0 ]]; then
    tail -n 100 "$LOG"
    echo "== the fuzzer found a failure (status $status); the input is in $ARTIFACTS"
    exit 1
fi
grep '^stat::' "$LOG" || true
echo "== fuzzing found nothing"

#!/bin/bash
# Builds every libFuzzer target (tests/fuzz/NAME_fuzz.cpp) with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in a build tree of its
# own, and runs them side by side, each for the seconds given as the first
# argument, else TORVEX_FUZZ_SECONDS, else 60. Any crash, sanitizer report,
# leak, timeout (10 s for one input) or use of more than 2048 MB fails the
# run; the input that caused it is left in the build tree's
# fuzz-artifacts/NAME folder. A second argument runs only the targets whose
# names it lists (comma-separated).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TORVEX_FUZZ_BUILD:-$ROOT/build-fuzz}
SECONDS_TO_RUN=${1:-${TORVEX_FUZZ_SECONDS:-60}}

targets=()
for src in "$ROOT"/tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" _fuzz.cpp)
    if [[ -z ${2:-} || ",$2," == *",$name,"* ]]; then targets+=("$name"); fi
done
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "== no fuzz target matches '${2:-}'"
    exit 1
fi

echo "== $BUILD: configure and build the fuzz targets"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTORVEX_FUZZ=ON -DTORVEX_SANITIZE=ON -DTORVEX_TESTS=ON -DTORVEX_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target "${targets[@]/%/_fuzz}" -j "$(nproc)"

# Each corpus grows in the build tree; the checked-in files only seed it.
declare -A pids
for name in "${targets[@]}"; do
    corpus=$BUILD/fuzz-corpus/$name
    artifacts=$BUILD/fuzz-artifacts/$name
    mkdir -p "$corpus" "$artifacts"
    seeds=("$ROOT/tests/fuzz/seeds/$name")
    # The Torvex samples of the tests seed both Torvex readers' targets as well.
    if [[ $name == torvex* ]]; then seeds+=("$ROOT/tests/data"); fi
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$BUILD/tests/fuzz/${name}_fuzz" \
        -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -dict="$ROOT/tests/fuzz/$name.dict" -artifact_prefix="$artifacts/" \
        "$corpus" "${seeds[@]}" >"$BUILD/fuzz-$name.log" 2>&1 &
    pids[$name]=$!
done
echo "== fuzzing ${targets[*]} for ${SECONDS_TO_RUN}s each, side by side (logs in $BUILD/fuzz-NAME.log)"

failed=()
for name in "${targets[@]}"; do
    status=0
    wait "${pids[$name]}" || status=$?
    log=$BUILD/fuzz-$name.log
    if [[ $status -ne 0 ]]; then
        tail -n 60 "$log"
        echo "== $name: the fuzzer found a failure (status $status); the input is in $BUILD/fuzz-artifacts/$name"
        failed+=("$name")
    else
        # The last status line: executions, coverage (cov) and features (ft).
        echo "== $name: $(grep -E '^#[0-9]+' "$log" | tail -n 1 | tr -s ' ')"
        grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" | sed "s/^/   /" || true
    fi
done
if [[ ${#failed[@]} -ne 0 ]]; then
    echo "== fuzzing failed: ${failed[*]}"
    exit 1
fi
echo "== fuzzing found nothing"

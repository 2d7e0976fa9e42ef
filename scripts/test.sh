#!/bin/bash
# Installs what is missing (scripts/needs.sh), checks the house style, then
# builds two trees from scratch, both with warnings as errors and the second
# also with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every
# test in both (the store tests start their own throwaway PostgreSQL). Then
# scripts/fuzz.sh builds every fuzz target with clang and runs them side by
# side for a bounded time (60 seconds each unless TORVEX_FUZZ_SECONDS says
# otherwise). Exits non-zero on any failure.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$ROOT/scripts/needs.sh"
BUILD=${TORVEX_TEST_BUILD:-$ROOT/build-test}
JOBS=$(nproc)

# The house style: every tracked C++ file as .clang-format lays it out.
echo "== house style (clang-format)"
(cd "$ROOT" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

run_tree() {
    local dir=$1; shift
    echo "== $dir: configure and build ($*)"
    rm -rf -- "$dir"
    cmake -S "$ROOT" -B "$dir" -DTORVEX_WERROR=ON "$@"
    cmake --build "$dir" -j "$JOBS"
    echo "== $dir: tests"
    (cd "$dir" && ctest --output-on-failure -j "$JOBS")
}

run_tree "$BUILD"
ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    run_tree "$BUILD-asan" -DTORVEX_SANITIZE=ON

echo "== fuzz targets"
bash "$ROOT/scripts/fuzz.sh"
echo "== all tests passed"

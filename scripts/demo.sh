#!/bin/bash
# Builds if needed, starts a throwaway store holding the sample network, runs
# torvexdump against it and shows the result; the store is removed on exit.
# The export of the whole store stays in TORVEX_DEMO_OUT (by default
# build/demo/sample.xml) and its place is shown at the end.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TORVEX_DEMO_BUILD:-$ROOT/build}
OUT=${TORVEX_DEMO_OUT:-$BUILD/demo/sample.xml}

if [[ ! -x "$BUILD/src/torvexdump" ]]; then
    cmake -S "$ROOT" -B "$BUILD" -DTORVEX_TESTS=OFF -DTORVEX_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target torvexdump >/dev/null

WORK=$(mktemp -d /tmp/torvexdemo.XXXXXX)
cleanup() {
    bash "$ROOT/scripts/pgstore.sh" stop "$WORK/store" || true
    rm -rf -- "$WORK"
}
trap cleanup EXIT

echo "== starting a throwaway store with the sample network"
bash "$ROOT/scripts/pgstore.sh" start "$WORK/store"
export PGPORT
PGPORT=$(cat "$WORK/store/port")
HOST=$(cat "$WORK/store/host")

echo "== torvexdump: the ego network of ab'c, two hops"
"$BUILD/src/torvexdump" -h "$HOST" quenlor_sample "$WORK/ego.xml" -ego "ab'c" -distance 2

echo "== torvexdump: the whole store"
mkdir -p "$(dirname "$OUT")"
"$BUILD/src/torvexdump" -h "$HOST" quenlor_sample "$OUT"

for out in "$WORK/ego.xml" "$OUT"; do
    if [[ -f "$out" ]]; then
        echo "== $(basename "$out")"
        cat "$out"
    fi
done

echo "== the sample store is exported to $OUT"

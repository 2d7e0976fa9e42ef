#!/bin/bash
# Installs what is missing (scripts/needs.sh), builds if needed, starts a throwaway store holding the sample network and
# runs the round trip: torvexdump exports the whole sample store, torvexload
# imports that file into an empty store, and torvexdump exports that store
# again. Shows the second export and how it differs from the first; the store
# is removed on exit. The first export stays in TORVEX_DEMO_OUT (by default
# build/demo/sample.xml), the second next to it (sample-roundtrip.xml), and
# their places are shown at the end.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$ROOT/scripts/needs.sh"
BUILD=${TORVEX_DEMO_BUILD:-$ROOT/build}
OUT=${TORVEX_DEMO_OUT:-$BUILD/demo/sample.xml}
AGAIN="${OUT%.xml}-roundtrip.xml"

if [[ ! -x "$BUILD/src/torvexdump" || ! -x "$BUILD/src/torvexload" ]]; then
    cmake -S "$ROOT" -B "$BUILD" -DTORVEX_TESTS=OFF -DTORVEX_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target torvexdump torvexload >/dev/null
PSQL=$(command -v psql || ls -d /usr/lib/postgresql/*/bin/psql 2>/dev/null | sort -V | tail -n 1)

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

echo "== torvexdump: the whole sample store"
mkdir -p "$(dirname "$OUT")"
"$BUILD/src/torvexdump" -h "$HOST" quenlor_sample "$OUT"

echo "== torvexload: that file into an empty store"
"$PSQL" -X -q -h "$HOST" -U dba -d postgres -c "CREATE DATABASE roundtrip TEMPLATE quenlor_empty"
"$BUILD/src/torvexload" -h "$HOST" roundtrip "$OUT"

echo "== torvexdump: the store that the import filled"
"$BUILD/src/torvexdump" -h "$HOST" roundtrip "$AGAIN"

if [[ -f "$WORK/ego.xml" ]]; then
    echo "== ego.xml"
    cat "$WORK/ego.xml"
fi
echo "== $(basename "$AGAIN")"
cat "$AGAIN"

# The import gathers a node's description into "(...), " and names a node
# without a name after its identifier. A stored text that reads like a
# character reference comes back as the character: the file carries
# "&#x41;" unchanged, and reading it gives "A".
echo "== what the round trip changed"
diff "$OUT" "$AGAIN" || true

echo "== the sample store is exported to $OUT, the store that the import filled to $AGAIN"

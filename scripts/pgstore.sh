#!/bin/bash
# A throwaway PostgreSQL store for the demo and the tests.
#
#   pgstore.sh start DIR   new cluster in a fresh /tmp folder, listening only on
#                          a unix socket there, with the template databases
#                          quenlor_empty (schema) and quenlor_sample (schema and
#                          sample data); writes DIR/host (socket folder, for -h
#                          or PGHOST) and DIR/port
#   pgstore.sh stop DIR    stops that cluster and removes its folder
#
# The bootstrap superuser is dba, trusted on the socket. The cluster keeps
# text as bytes (SQL_ASCII, C locale). Run as root, the cluster belongs to an
# unprivileged user, since the server refuses to run as root.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PORT=${PGSTORE_PORT:-5432}
SUPERUSER=dba

die() { echo "pgstore: $*" >&2; exit 1; }

find_bindir() {
    if [[ -n "${PGBIN:-}" ]]; then echo "$PGBIN"; return; fi
    local dir
    for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        if [[ -x "$dir/initdb" ]]; then echo "$dir"; return; fi
    done
    local initdb
    initdb=$(command -v initdb || true)
    [[ -n "$initdb" ]] || die "no PostgreSQL server binaries found (install postgresql, or set PGBIN)"
    dirname "$initdb"
}

# The account that owns and runs the cluster.
cluster_owner() {
    if [[ $(id -u) -ne 0 ]]; then id -un; return; fi
    if id postgres >/dev/null 2>&1; then echo postgres; else echo nobody; fi
}

# Runs a server program as the cluster's owner, from a folder it can enter.
as_owner() {
    local owner=$1; shift
    if [[ $(id -u) -eq 0 ]]; then
        (cd /tmp && runuser -u "$owner" -- "$@")
    else
        (cd /tmp && "$@")
    fi
}

sql() {
    local db=$1; shift
    "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -U "$SUPERUSER" -d "$db" "$@" >/dev/null
}

stop_store() {
    local dir=$1
    [[ -f "$dir/cluster" ]] || return 0
    local base data owner
    base=$(cat "$dir/cluster")
    data="$base/data"
    # Only a folder this script made is ever removed.
    [[ "$base" == /tmp/torvexpg.* ]] || die "refusing to remove $base"
    if [[ -f "$data/postmaster.pid" ]]; then
        owner=$(stat -c %U "$data")
        as_owner "$owner" "$BIN/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf -- "$base"
    rm -f -- "$dir/cluster" "$dir/host" "$dir/port"
}

start_store() {
    local dir=$1
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    # A cluster left behind by an earlier run of DIR goes first.
    stop_store "$dir"
    # Whatever a failed start leaves behind is removed again.
    trap 'stop_store "'"$dir"'"' EXIT

    local owner base data
    owner=$(cluster_owner)
    base=$(mktemp -d /tmp/torvexpg.XXXXXX)
    echo "$base" >"$dir/cluster"
    data="$base/data"
    SOCK=$base
    if [[ $(id -u) -eq 0 ]]; then
        chown "$owner" "$base"
    fi

    if ! as_owner "$owner" "$BIN/initdb" -D "$data" -U "$SUPERUSER" -E SQL_ASCII --locale=C \
            --auth-local=trust --auth-host=reject >"$base/initdb.log" 2>&1; then
        cat "$base/initdb.log" >&2
        die "initdb failed in $data"
    fi
    if ! as_owner "$owner" "$BIN/pg_ctl" -D "$data" -l "$base/server.log" -w -t 60 \
            -o "-c listen_addresses='' -c unix_socket_directories='$base' -p $PORT -c fsync=off -c full_page_writes=off -c synchronous_commit=off" \
            start >/dev/null; then
        cat "$base/server.log" >&2 || true
        die "the server did not start in $data"
    fi
    local tries=0
    until "$BIN/pg_isready" -q -h "$SOCK" -p "$PORT"; do
        tries=$((tries + 1))
        [[ $tries -lt 60 ]] || { cat "$base/server.log" >&2; die "the server does not accept connections"; }
        sleep 0.5
    done

    sql postgres -c "CREATE DATABASE quenlor_empty"
    sql quenlor_empty -f "$ROOT/store/schema.sql" || die "store/schema.sql did not load"
    sql postgres -c "CREATE DATABASE quenlor_sample TEMPLATE quenlor_empty"
    sql quenlor_sample -f "$ROOT/store/sample.sql" || die "store/sample.sql did not load"
    sql postgres -c "ALTER DATABASE quenlor_empty IS_TEMPLATE true" \
                 -c "ALTER DATABASE quenlor_sample IS_TEMPLATE true"

    echo "$SOCK" >"$dir/host"
    echo "$PORT" >"$dir/port"
    trap - EXIT
}

[[ $# -eq 2 ]] || die "usage: pgstore.sh start|stop DIR"
BIN=$(find_bindir)
case $1 in
    start) start_store "$2" ;;
    stop)  stop_store "$2" ;;
    *)     die "usage: pgstore.sh start|stop DIR" ;;
esac

#!/bin/bash
# Installs what the build, the demo and the tests need, when it is missing:
# as root through apt-get (Debian or Ubuntu); for anyone else it names the
# missing packages and exits 1. Without dpkg the packages cannot be checked,
# and the build then says what it lacks. demo.sh and test.sh run it first.
set -euo pipefail

PACKAGES=(build-essential cmake g++ libpq-dev postgresql libtinyxml-dev libgtest-dev googletest
    libxml2-utils clang clang-format libclang-rt-14-dev)

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "needs: no dpkg here, so the packages are not checked; the build needs: ${PACKAGES[*]}" >&2
    exit 0
fi

missing=()
for package in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "needs: these packages are missing: ${missing[*]}" >&2
    echo "needs: run this again as root to install them, or install them yourself" >&2
    exit 1
fi

echo "== installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update </dev/null
apt-get install -y "${missing[@]}" </dev/null

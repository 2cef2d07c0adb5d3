#!/usr/bin/env bash
# Rewrites every expected file (and the exit status, when it is not 0) from the current build
# (build/bin/qelcalc). Review the diff.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
qelcalc="$(realpath "${1:-$here/../../build/bin/qelcalc}")"
for dir in "$here"/*/; do
    [ -f "$dir/args" ] || continue
    mapfile -t args < "$dir/args"
    status=0
    (cd "$dir" && "$qelcalc" "${args[@]}") > "$dir/expected" 2>/dev/null || status=$?
    if [ "$status" -ne 0 ]; then echo "$status" > "$dir/status"; else rm -f "$dir/status"; fi
done

#!/usr/bin/env bash
# Rewrites every expected file from the current build (build/bin/qelcalc). Review the diff.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
qelcalc="$(realpath "${1:-$here/../../build/bin/qelcalc}")"
for dir in "$here"/*/; do
    [ -f "$dir/args" ] || continue
    mapfile -t args < "$dir/args"
    (cd "$dir" && "$qelcalc" "${args[@]}") > "$dir/expected"
done

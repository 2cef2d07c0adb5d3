#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test; prints the summary line.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
cd build
set +e
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@" 2>&1 | tee ctest.log
status=${PIPESTATUS[0]}
set -e
echo "== test summary =="
grep -E 'tests passed|tests failed' ctest.log | tail -n 1
exit "$status"

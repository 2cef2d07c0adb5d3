#!/usr/bin/env bash
# Configures and builds into build/ (program folder build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${QEL_BUILD_TYPE:-RelWithDebInfo}" ${QEL_CMAKE_ARGS:-}
cmake --build build -j"$(nproc)"

#!/usr/bin/env bash
# Builds everything (installing what is missing) and starts the program; without a display it
# runs on a virtual one.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    exec xvfb-run -a build/bin/qelprog "$@"
fi
exec build/bin/qelprog "$@"

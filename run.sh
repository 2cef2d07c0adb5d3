#!/usr/bin/env bash
# Builds everything (installing what is missing) and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
if [ -x build/bin/qelprog ]; then
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        exec xvfb-run -a build/bin/qelprog "$@"
    fi
    exec build/bin/qelprog "$@"
fi
# Until the graphical program exists: one sample calculation on the shipped catalogue.
exec build/bin/qelcalc calc --case 1 --category 0 --mass1 100 --values 1,0,0,0,0 --cycles 500 "$@"

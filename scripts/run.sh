#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application. Without a display (a bare
# server), it starts under a virtual X server so the program still comes up.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting under xvfb-run (screen 1280x800)."
    exec xvfb-run -a -s "-screen 0 1280x800x24" ./build/vellcomm
fi
exec ./build/vellcomm

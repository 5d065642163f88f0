#!/usr/bin/env bash
# Installs what is missing, checks the formatting (scripts/check-format.sh), builds, and runs
# every test: the unit, GUI (offscreen) and end-to-end transfer tests, the layer check and the
# install check (InstallTree, scripts/check-install.sh), then the transfer tests again under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j2)
bash scripts/tsan.sh

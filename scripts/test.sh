#!/usr/bin/env bash
# Installs what is missing, checks the formatting (scripts/check-format.sh), builds with warnings
# as errors, and runs every test: the unit, GUI (offscreen) and end-to-end transfer tests, the
# layer check and the install check (InstallTree, scripts/check-install.sh); then the transfer
# tests again under ThreadSanitizer. (scripts/asan.sh, the whole suite under AddressSanitizer and
# UBSan, runs on its own for now.)
# Each step but the last prints how long it took, so the sanitizer run's test summary ends the
# output.
set -euo pipefail
cd "$(dirname "$0")/.."
timed() {
    local name=$1 started=$SECONDS
    shift
    "$@"
    echo "== $name took $((SECONDS - started)) s"
}
timed install-deps bash scripts/install-deps.sh
timed check-format bash scripts/check-format.sh
timed build bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
timed ctest bash -c 'cd build && ctest --output-on-failure -j2'
bash scripts/tsan.sh

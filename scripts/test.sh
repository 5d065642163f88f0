#!/usr/bin/env bash
# Installs what is missing, checks the formatting (scripts/check-format.sh), builds with warnings
# as errors, and runs every test: the unit, GUI (offscreen) and end-to-end transfer tests, the
# layer check and the install check (InstallTree, scripts/check-install.sh); then the engines and
# transfer tests again under ThreadSanitizer, and the whole suite under AddressSanitizer and UBSan.
# Each step but the last prints how long it took, so the last sanitizer run's test summary ends
# the output.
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
timed tsan bash scripts/tsan.sh
bash scripts/asan.sh
